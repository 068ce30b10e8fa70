#include "setup/windows_registry.h"

namespace setup {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the registry's wide strings are UTF-16");
static_assert(TypeString == REG_SZ && TypeExpandString == REG_EXPAND_SZ, "the registry's value types");

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Not there at all: the value, or a key on its path.
bool Missing(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

}  // namespace

long WindowsRegistryView::Read(const std::u16string& key, const std::u16string& name,
                               std::optional<RegistryValue>& value) const {
    value.reset();
    HKEY handle;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, KEY_QUERY_VALUE | viewFlag_, &handle);
    if (Missing(status)) return 0;
    if (status != ERROR_SUCCESS) return status;
    DWORD type = 0, bytes = 0;
    std::vector<std::uint8_t> data;
    status = RegQueryValueExW(handle, Wide(name), nullptr, &type, nullptr, &bytes);
    // The value may grow between two calls: ask again until it fits.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        data.resize(bytes);
        status = RegQueryValueExW(handle, Wide(name), nullptr, &type, data.data(), &bytes);
        if (status == ERROR_SUCCESS) break;
    }
    RegCloseKey(handle);
    if (Missing(status)) return 0;
    if (status != ERROR_SUCCESS) return status;
    data.resize(bytes);
    value = RegistryValue{type, data};
    return 0;
}

bool WindowsRegistryView::KeyExists(const std::u16string& key) const {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, KEY_QUERY_VALUE | viewFlag_, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

long WindowsRegistryView::CreateKey(const std::u16string& key) {
    HKEY handle;
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, nullptr, 0, KEY_SET_VALUE | viewFlag_,
                                           nullptr, &handle, nullptr);
    if (status == ERROR_SUCCESS) RegCloseKey(handle);
    return status;
}

long WindowsRegistryView::Write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) {
    HKEY handle;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, nullptr, 0, KEY_SET_VALUE | viewFlag_,
                                     nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueExW(handle, Wide(name), 0, value.type, value.data.data(),
                            static_cast<DWORD>(value.data.size()));
    RegCloseKey(handle);
    return status;
}

long WindowsRegistryView::Delete(const std::u16string& key, const std::u16string& name) {
    HKEY handle;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, KEY_SET_VALUE | viewFlag_, &handle);
    if (Missing(status)) return 0;
    if (status != ERROR_SUCCESS) return status;
    status = RegDeleteValueW(handle, Wide(name));
    RegCloseKey(handle);
    return Missing(status) ? 0 : status;
}

long WindowsRegistryView::DeleteKey(const std::u16string& key) {
    const LSTATUS status = RegDeleteKeyExW(HKEY_LOCAL_MACHINE, Wide(key), viewFlag_, 0);
    return Missing(status) ? 0 : status;
}

bool Is64BitWindows() {
    if (sizeof(void*) == 8) return true;
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::vector<ProgramsView> SystemViews() {
    if (Is64BitWindows()) return {{64, KEY_WOW64_64KEY}, {32, KEY_WOW64_32KEY}};
    return {{32, 0}};
}

bool ViewOf(int bits, ProgramsView& view) {
    for (const ProgramsView& candidate : SystemViews())
        if (candidate.bits == bits) {
            view = candidate;
            return true;
        }
    return false;
}

}  // namespace setup
