// The registry views of this Windows system, by the programs they serve.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "setup/registry_view.h"

namespace setup {

class WindowsRegistryView : public RegistryView {
public:
    // `viewFlag`: KEY_WOW64_64KEY, KEY_WOW64_32KEY, or 0 for this program's own.
    explicit WindowsRegistryView(REGSAM viewFlag) : viewFlag_(viewFlag) {}
    long Read(const std::u16string& key, const std::u16string& name,
              std::optional<RegistryValue>& value) const override;
    bool KeyExists(const std::u16string& key) const override;
    bool IsLink(const std::u16string& key) const override;
    long CreateKey(const std::u16string& key) override;
    long Write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) override;
    long Delete(const std::u16string& key, const std::u16string& name) override;
    long DeleteKey(const std::u16string& key) override;

private:
    REGSAM viewFlag_;
};

// A view as the installers name it: "64-bit programs".
struct ProgramsView {
    int bits;
    REGSAM viewFlag;
    std::string Label() const { return std::to_string(bits) + "-bit programs"; }
};

bool Is64BitWindows();

// Every view of this system, the 64-bit programs' first.
std::vector<ProgramsView> SystemViews();

// The view of the programs of `bits` (32 or 64), or false when this system
// has none.
bool ViewOf(int bits, ProgramsView& view);

}  // namespace setup
