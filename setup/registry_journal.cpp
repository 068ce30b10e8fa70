/*
 * Passes registry changes on to another view while noting what each one replaces, so that they can
 * be undone. Every note is made before its change, so a call that fails half way is covered too.
 */
#include "setup/registry_journal.h"

namespace setup {

// The key and each key on its path that is not there yet, outermost first.
long JournaledView::NoteNewKeys(const std::u16string& key) {
    // For A\B\C this looks at A, then A\B, then A\B\C; the last round has end at npos, where
    // substr takes the whole path.
    for (std::size_t end = key.find(u'\\');; end = key.find(u'\\', end + 1)) {
        const std::u16string path = key.substr(0, end);
        if (!view_.KeyExists(path)) changes_.push_back({path, std::nullopt, std::nullopt});
        if (end == std::u16string::npos) return 0;
    }
}

long JournaledView::NoteValue(const std::u16string& key, const std::u16string& name) {
    std::optional<RegistryValue> before;
    if (const long status = view_.Read(key, name, before)) return status;
    // Keys go in before the value, so Undo, running backwards, deals with the value first and then
    // the keys from the innermost out.
    NoteNewKeys(key);
    changes_.push_back({key, name, before});
    return 0;
}

long JournaledView::CreateKey(const std::u16string& key) {
    NoteNewKeys(key);
    return view_.CreateKey(key);
}

long JournaledView::Write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) {
    if (const long status = NoteValue(key, name)) return status;
    return view_.Write(key, name, value);
}

long JournaledView::Delete(const std::u16string& key, const std::u16string& name) {
    if (const long status = NoteValue(key, name)) return status;
    return view_.Delete(key, name);
}

long JournaledView::Undo() {
    long first = 0;
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        long status;
        if (!change->name)
            status = view_.DeleteKey(change->key);
        else if (change->before)
            status = view_.Write(change->key, *change->name, *change->before);
        else
            status = view_.Delete(change->key, *change->name);
        if (first == 0) first = status;
    }
    // Emptied even after an error: a second Undo does nothing.
    changes_.clear();
    return first;
}

}  // namespace setup
