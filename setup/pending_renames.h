// The renames and deletions Windows carries out when it restarts, as the
// session manager's PendingFileRenameOperations holds them: a REG_MULTI_SZ
// of pairs, a source ("\??\C:\...") and a target, empty for a deletion.
// Any program may have written the list, well formed or not.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/registry_view.h"

namespace setup {

struct PendingRename {
    std::u16string source;
    std::u16string target;
    bool operator==(const PendingRename& other) const { return source == other.source && target == other.target; }
};

// The pairs as Windows reads them at restart: up to the first empty source,
// the list's closing string, after which nothing is carried out. A last
// string without its NUL is a string; a last source without its target is
// no operation. So a list written back from these pairs does at restart
// what the list read did, and a pair appended to them is read as a pair.
std::vector<PendingRename> PendingRenamesOf(const std::optional<RegistryValue>& value);

// The pairs as a REG_MULTI_SZ, its closing empty string included.
RegistryValue PendingRenamesValue(const std::vector<PendingRename>& renames);

}  // namespace setup
