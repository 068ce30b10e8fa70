/*
 * Reads, writes and deletes keys and values under HKEY_LOCAL_MACHINE in one registry view, keeping
 * the bytes of a value exact. SystemViews lists the views this Windows has, with the flag a caller
 * builds a WindowsRegistryView from, and every key is opened with that flag. No handle outlives a
 * call. The long results are 0 or a Win32 error, ntdll's statuses being translated first; what is
 * already missing counts as 0 when it is read or deleted.
 */
#include "setup/windows_registry.h"

#include <cstring>

namespace setup {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the registry's wide strings are UTF-16");
// The types go to and from the system as plain numbers, with no translation between the two sets.
static_assert(TypeString == REG_SZ && TypeExpandString == REG_EXPAND_SZ, "the registry's value types");

// ntdll's value calls: the advapi32 ones are not byte-exact everywhere (a
// string written without its NUL can come back with one), and the
// installers give back exactly the bytes they found.
struct CountedName {
    // Laid out as ntdll's counted string, so the order and types of the fields must stay. Both
    // sizes are in bytes, not characters.
    USHORT bytes;
    USHORT capacity;
    const wchar_t* text;
};
extern "C" {
LONG NTAPI NtQueryValueKey(HANDLE key, CountedName* name, int infoClass, void* info, ULONG length, ULONG* needed);
LONG NTAPI NtSetValueKey(HANDLE key, CountedName* name, ULONG titleIndex, ULONG type, const void* data, ULONG bytes);
LONG NTAPI NtDeleteKey(HANDLE key);
ULONG NTAPI RtlNtStatusToDosError(LONG status);
}
constexpr int PartialValueInformation = 2;  // title index, type, length, then the bytes
constexpr std::size_t PartialValueHeader = 12;
// Overflow means that the header fitted but the data did not; too small means that not even the
// header did. Read enlarges its buffer for both.
constexpr LONG BufferOverflow = static_cast<LONG>(0x80000005);
constexpr LONG BufferTooSmall = static_cast<LONG>(0xC0000023);
constexpr LONG NameNotFound = static_cast<LONG>(0xC0000034);

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// "vidc.YUY2" has 9 characters and gives 18 bytes. The result points into `name`, which must
// outlive it.
CountedName NameOf(const std::u16string& name) {
    const USHORT bytes = static_cast<USHORT>(name.size() * 2);
    return {bytes, bytes, Wide(name)};
}

// Not there at all: the value, or a key on its path.
bool Missing(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

// The handle must come from OpenItself: a normal open follows the link, and this would then look
// at the key it names. Only the value's type is asked for, not its data.
bool IsLinkHandle(HKEY handle) {
    DWORD type = 0;
    return RegQueryValueExW(handle, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

// Opened as the key itself: a link is not followed.
LSTATUS OpenItself(HKEY parent, const wchar_t* name, REGSAM access, HKEY& handle) {
    return RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, access, &handle);
}

// Subkeys first; a link is deleted itself, never the key it names.
LSTATUS DeleteTree(HKEY parent, const wchar_t* name, REGSAM viewFlag) {
    // DELETE is asked for here because NtDeleteKey works on this handle. A key that is already
    // gone is success, also when it vanished after its parent listed it.
    HKEY handle;
    LSTATUS status = OpenItself(parent, name, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE | viewFlag, handle);
    if (Missing(status)) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    // A key holds a bounded number of subkeys; the bound keeps a key that
    // will not go from turning this into an endless loop.
    for (int i = 0; status == ERROR_SUCCESS && !IsLinkHandle(handle) && i < 65536; ++i) {
        // A key name has at most 255 characters, so this leaves room for the NUL.
        wchar_t child[256];
        DWORD length = 256;
        // Index 0 each time: deleting a child moves the next one down, and a rising index would
        // skip every other child.
        status = RegEnumKeyExW(handle, 0, child, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            status = ERROR_SUCCESS;
            break;
        }
        if (status == ERROR_SUCCESS) status = DeleteTree(handle, child, viewFlag);
    }
    // Deleting by handle removes the very key that was opened, so a link goes without its target.
    // A failure below skips this and is returned.
    if (status == ERROR_SUCCESS)
        if (const LONG deleted = NtDeleteKey(handle)) status = static_cast<LSTATUS>(RtlNtStatusToDosError(deleted));
    RegCloseKey(handle);
    return status;
}

}  // namespace

long WindowsRegistryView::Read(const std::u16string& key, const std::u16string& name,
                               std::optional<RegistryValue>& value) const {
    // Cleared first, so a return of 0 with no value means that the key or the value is missing,
    // while an error also leaves it empty.
    value.reset();
    HKEY handle;
    const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, KEY_QUERY_VALUE | viewFlag_, &handle);
    if (Missing(status)) return 0;
    if (status != ERROR_SUCCESS) return status;
    CountedName counted = NameOf(name);
    std::vector<std::uint8_t> info(PartialValueHeader + 256);
    ULONG needed = 0;
    LONG result;
    // The value may grow between two calls: ask again until it fits.
    while ((result = NtQueryValueKey(handle, &counted, PartialValueInformation, info.data(),
                                     static_cast<ULONG>(info.size()), &needed)) == BufferOverflow ||
           result == BufferTooSmall)
        info.resize(needed > info.size() ? needed : info.size() * 2);
    RegCloseKey(handle);
    if (result == NameNotFound) return 0;
    if (result != 0) return static_cast<long>(RtlNtStatusToDosError(result));
    // Bytes 4 to 7 hold the type and 8 to 11 the length of the data, which starts at 12. memcpy
    // reads them without relying on the buffer's alignment.
    ULONG type, bytes;
    std::memcpy(&type, info.data() + 4, 4);
    std::memcpy(&bytes, info.data() + 8, 4);
    value = RegistryValue{type, std::vector<std::uint8_t>(info.begin() + PartialValueHeader,
                                                          info.begin() + PartialValueHeader + bytes)};
    return 0;
}

bool WindowsRegistryView::IsLink(const std::u16string& key) const {
    // From the second key on the path: the first is a root's own.
    for (std::size_t end = key.find(u'\\');;) {
        // For "Software\zodazi\Replaced", `end` starts at 8, so the first path tested is
        // "Software\zodazi" (end 15) and the second the whole key (end npos), after which the loop
        // returns.
        end = end == std::u16string::npos ? end : key.find(u'\\', end + 1);
        const std::u16string path = key.substr(0, end);
        HKEY handle;
        // A path that cannot be opened ends the search with false, whether it is missing or access
        // was refused.
        if (OpenItself(HKEY_LOCAL_MACHINE, Wide(path), KEY_QUERY_VALUE | viewFlag_, handle) != ERROR_SUCCESS)
            return false;
        const bool link = IsLinkHandle(handle);
        RegCloseKey(handle);
        if (link) return true;
        if (end == std::u16string::npos) return false;
    }
}

// Any failure to open gives false, a refused access too.
bool WindowsRegistryView::KeyExists(const std::u16string& key) const {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, KEY_QUERY_VALUE | viewFlag_, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// Succeeds for a key that exists already, and creates missing keys on the path as well.
long WindowsRegistryView::CreateKey(const std::u16string& key) {
    HKEY handle;
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, nullptr, 0, KEY_SET_VALUE | viewFlag_,
                                           nullptr, &handle, nullptr);
    if (status == ERROR_SUCCESS) RegCloseKey(handle);
    return status;
}

// Creates the key when it is missing. The type and bytes are passed on as they are, so a string
// without its NUL is stored without one.
long WindowsRegistryView::Write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) {
    HKEY handle;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, nullptr, 0, KEY_SET_VALUE | viewFlag_,
                                     nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS) return status;
    CountedName counted = NameOf(name);
    const LONG result = NtSetValueKey(handle, &counted, 0, value.type, value.data.data(),
                                      static_cast<ULONG>(value.data.size()));
    RegCloseKey(handle);
    return result == 0 ? 0 : static_cast<long>(RtlNtStatusToDosError(result));
}

long WindowsRegistryView::Delete(const std::u16string& key, const std::u16string& name) {
    HKEY handle;
    LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, KEY_SET_VALUE | viewFlag_, &handle);
    if (Missing(status)) return 0;
    if (status != ERROR_SUCCESS) return status;
    // A value that is not there gives 0, so deleting twice is no error.
    status = RegDeleteValueW(handle, Wide(name));
    RegCloseKey(handle);
    return Missing(status) ? 0 : status;
}

long WindowsRegistryView::DeleteKey(const std::u16string& key) {
    return DeleteTree(HKEY_LOCAL_MACHINE, Wide(key), viewFlag_);
}

// A 64-bit process runs only on 64-bit Windows; a 32-bit one has to ask whether it runs under
// WOW64. A failed query counts as 32-bit.
bool Is64BitWindows() {
    if (sizeof(void*) == 8) return true;
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::vector<ProgramsView> SystemViews() {
    // The 64-bit view comes first, the same order as DriverPlaces. On 32-bit Windows the single
    // view needs no flag.
    if (Is64BitWindows()) return {{64, KEY_WOW64_64KEY}, {32, KEY_WOW64_32KEY}};
    return {{32, 0}};
}

// Leaves `view` untouched when it returns false, as for 64 on 32-bit Windows.
bool ViewOf(int bits, ProgramsView& view) {
    for (const ProgramsView& candidate : SystemViews())
        if (candidate.bits == bits) {
            view = candidate;
            return true;
        }
    return false;
}

}  // namespace setup
