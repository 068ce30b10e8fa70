// A registry view whose changes can be undone, newest first: an install or
// an uninstall that fails half way, in any view, puts back every value it
// had changed, byte for byte, and deletes the keys it made.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/registry_view.h"

namespace setup {

class JournaledView : public RegistryView {
public:
    explicit JournaledView(RegistryView& view) : view_(view) {}
    long Read(const std::u16string& key, const std::u16string& name,
              std::optional<RegistryValue>& value) const override {
        return view_.Read(key, name, value);
    }
    bool KeyExists(const std::u16string& key) const override { return view_.KeyExists(key); }
    bool IsLink(const std::u16string& key) const override { return view_.IsLink(key); }
    long CreateKey(const std::u16string& key) override;
    long Write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) override;
    long Delete(const std::u16string& key, const std::u16string& name) override;
    // Not undone: the installers delete keys only once nothing is left to
    // fail.
    long DeleteKey(const std::u16string& key) override { return view_.DeleteKey(key); }

    // Undoes every change, newest first; 0, or the first error (the rest is
    // still undone).
    long Undo();

private:
    struct Change {
        std::u16string key;
        std::optional<std::u16string> name;  // none: the key was made
        std::optional<RegistryValue> before;
    };
    long NoteNewKeys(const std::u16string& key);
    long NoteValue(const std::u16string& key, const std::u16string& name);

    RegistryView& view_;
    std::vector<Change> changes_;
};

}  // namespace setup
