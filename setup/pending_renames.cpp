/*
 * Turns the raw bytes of a restart list into source and target pairs and back: reading cuts the
 * bytes into strings, then pairs the strings, and writing lays the pairs out again.
 */
#include "setup/pending_renames.h"

namespace setup {

namespace {

constexpr std::uint32_t TypeMultiString = 7;  // REG_MULTI_SZ

}  // namespace

std::vector<PendingRename> PendingRenamesOf(const std::optional<RegistryValue>& value) {
    std::vector<std::u16string> strings;
    std::u16string current;
    bool closed = false;
    if (value)
        for (std::size_t i = 0; i + 1 < value->data.size() && !closed; i += 2) {
            const char16_t unit = static_cast<char16_t>(value->data[i] | value->data[i + 1] << 8);
            if (unit != 0) {
                current.push_back(unit);
                continue;
            }
            // An empty string closes the list only where a source is due, at an even count; at an
            // odd count it is a deletion's empty target and is kept.
            closed = current.empty() && strings.size() % 2 == 0;
            if (!closed) strings.push_back(current);
            current.clear();
        }
    if (!current.empty()) strings.push_back(current);

    std::vector<PendingRename> renames;
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2) renames.push_back({strings[i], strings[i + 1]});
    return renames;
}

RegistryValue PendingRenamesValue(const std::vector<PendingRename>& renames) {
    RegistryValue value{TypeMultiString, {}};
    for (const PendingRename& rename : renames)
        for (const std::u16string* text : {&rename.source, &rename.target}) {
            // StringValue brings each string's own NUL, so an empty target becomes just two zero
            // bytes.
            const RegistryValue one = StringValue(*text);
            value.data.insert(value.data.end(), one.data.begin(), one.data.end());
        }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

}  // namespace setup
