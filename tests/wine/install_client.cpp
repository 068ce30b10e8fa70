// A client that never installs anything itself. It looks for a decompressor
// the ways players do: ICLocate by input format (handler 0 or the source's
// FOURCC) and ICOpen by the source's FOURCC, which is how DrawDib and the AVI
// player open "vidc.<FOURCC>". "present" decodes a white frame of each input
// layout through every way; "absent" checks that none of them finds anything.
// The other commands make a machine in an unusual state for the install
// tests, and read it back exactly:
//   hold FILE MARKER             holds FILE open without sharing, as Windows
//                                holds a loaded DLL, until MARKER (made once
//                                FILE is open) is deleted
//   volatile KEY 64|32           makes HKLM\KEY a volatile key: no lasting
//                                key can be made under it
//   link KEY TARGET 64|32        makes HKLM\KEY a registry link to TARGET
//                                ("\Registry\Machine\...")
//   set KEY NAME TYPE HEX 64|32  writes a value of exactly those bytes
//   lock KEY 64|32 / unlock KEY 64|32
//                                lets everyone only read HKLM\KEY, as a
//                                user without rights meets it; gives full
//                                access back
//   dump KEY 64|32               prints each value of HKLM\KEY as a line
//                                NAME=TYPE:HEX
#include <windows.h>
#include <vfw.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_formats.h"
#include "tests/yuv_reference.h"
#include "zodazi_release.h"

namespace {

using winetest::InputLayout;

constexpr LONG Width = 8;
constexpr LONG Height = 2;
// RGB24 rows as bitmaps lay them out.
const std::size_t FrameBytes = winetest::OutputRowBytes(winetest::OutputLayout::Rgb24, Width) * Height;
constexpr unsigned char Guard = 0xA5;

DWORD Fourcc(InputLayout layout) { return zodazi::FormatOf(layout).fourcc; }

// Luma 235 with neutral chroma: studio white.
std::vector<unsigned char> WhiteFrame(InputLayout layout) {
    return reference::FrameOf(layout, Width, Height, [](int, int) { return reference::Yuv{235, 128, 128}; });
}

enum class Way { LocateAny, LocateByFourcc, OpenByFourcc };

const char* WayName(Way way) {
    switch (way) {
        case Way::LocateAny: return "ICLocate, handler 0";
        case Way::LocateByFourcc: return "ICLocate, handler = FOURCC";
        case Way::OpenByFourcc: return "ICOpen by FOURCC";
    }
    return "?";
}

// The two headers matter only to the ICLocate ways; ICOpen sees just the FOURCC. A non-null handle
// belongs to the caller, who must close it.
HIC Find(Way way, InputLayout layout, BITMAPINFOHEADER* input, BITMAPINFOHEADER* output) {
    switch (way) {
        case Way::LocateAny: return ICLocate(ICTYPE_VIDEO, 0, input, output, ICMODE_DECOMPRESS);
        case Way::LocateByFourcc: return ICLocate(ICTYPE_VIDEO, Fourcc(layout), input, output, ICMODE_DECOMPRESS);
        case Way::OpenByFourcc: return ICOpen(ICTYPE_VIDEO, Fourcc(layout), ICMODE_DECOMPRESS);
    }
    return nullptr;
}

const Way Ways[] = {Way::LocateAny, Way::LocateByFourcc, Way::OpenByFourcc};
// Every input layout of the table: the installers register the driver for
// each.
std::vector<InputLayout> TableLayouts() {
    std::vector<InputLayout> layouts;
    for (const zodazi::InputFormat& format : zodazi::InputFormats) layouts.push_back(format.layout);
    return layouts;
}

const std::vector<InputLayout> Layouts = TableLayouts();

void SetCase(Way way, InputLayout layout) {
    winetest::SetCase(std::string(winetest::LayoutName(layout)) + ", " + WayName(way));
}

// Borrows an open handle and leaves closing to the caller. It decodes without a preceding
// ICDecompressBegin.
void DecodeWith(HIC codec, InputLayout layout, BITMAPINFOHEADER& input, BITMAPINFOHEADER& output) {
    ICINFO info = {};
    WT_CHECK(ICGetInfo(codec, &info, sizeof(info)) != 0);
    // Another installed decompressor could also answer for these formats; the description shows
    // which driver was found.
    WT_CHECK(std::wcscmp(info.szDescription, L"" ZODAZI_DESCRIPTION) == 0);

    std::vector<unsigned char> source = WhiteFrame(layout);
    // The guard value fills the pixel area too, so a pixel the decoder never writes counts as
    // wrong. The four extra bytes reveal a write past byte 48.
    std::vector<unsigned char> decoded(FrameBytes + 4, Guard);
    WT_CHECK_EQ(ICDecompress(codec, 0, &input, source.data(), &output, decoded.data()), ICERR_OK);
    std::size_t wrong = 0;
    // Bytes run blue, green, red. Mismatches are counted so that a bad frame gives one failed
    // check rather than up to 16.
    for (std::size_t i = 0; i < FrameBytes; i += 3)
        if (decoded[i] != 0xFE || decoded[i + 1] != 0xFF || decoded[i + 2] != 0xFE) ++wrong;
    WT_CHECK_EQ(wrong, 0);
    for (std::size_t i = FrameBytes; i < decoded.size(); ++i) WT_CHECK_EQ(decoded[i], Guard);
}

int ExpectPresent() {
    for (InputLayout layout : Layouts) {
        for (Way way : Ways) {
            SetCase(way, layout);
            // Both headers are rebuilt for each way, since they are passed by non-const pointer
            // and a change must not reach the next case.
            BITMAPINFOHEADER input = winetest::InputHeader(layout, Width, Height);
            BITMAPINFOHEADER output = winetest::OutputFormatFor(winetest::OutputLayout::Rgb24, Width, Height).header;
            HIC codec = Find(way, layout, &input, &output);
            WT_CHECK(codec != nullptr);
            if (!codec) continue;
            DecodeWith(codec, layout, input, output);
            WT_CHECK_EQ(ICClose(codec), ICERR_OK);
        }
    }
    return winetest::Finish("install_client present");
}

int ExpectAbsent() {
    for (InputLayout layout : Layouts) {
        for (Way way : Ways) {
            SetCase(way, layout);
            BITMAPINFOHEADER input = winetest::InputHeader(layout, Width, Height);
            HIC codec = Find(way, layout, &input, nullptr);
            WT_CHECK(codec == nullptr);
            // A handle found here has already failed the check, but is still closed before the
            // next way is tried.
            if (codec) ICClose(codec);
        }
    }
    return winetest::Finish("install_client absent");
}

// ntdll's value calls write and read the bytes as they are: advapi32's
// may add a NUL to a string that has none.
struct CountedName {
    USHORT bytes;
    USHORT capacity;
    const wchar_t* text;
};
extern "C" {
LONG NTAPI NtSetValueKey(HANDLE key, CountedName* name, ULONG titleIndex, ULONG type, const void* data, ULONG bytes);
LONG NTAPI NtEnumerateValueKey(HANDLE key, ULONG index, int infoClass, void* info, ULONG length, ULONG* needed);
}

std::wstring Wide(const char* text) {
    std::wstring wide;
    for (; *text; ++text) wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

REGSAM ViewFlag(const char* bits) { return std::strcmp(bits, "32") == 0 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY; }

int Hold(const char* file, const char* marker) {
    const HANDLE held = CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 1;
    const HANDLE mark = CreateFileA(marker, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(mark);
    for (int i = 0; i < 2400 && GetFileAttributesA(marker) != INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    CloseHandle(held);
    return 0;
}

int MakeKey(const char* key, DWORD options, const char* bits, HKEY& handle) {
    return RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, nullptr, options,
                           KEY_ALL_ACCESS | KEY_CREATE_LINK | ViewFlag(bits), nullptr, &handle, nullptr) ==
                   ERROR_SUCCESS
               ? 0
               : 1;
}

int Volatile(const char* key, const char* bits) {
    HKEY handle;
    if (MakeKey(key, REG_OPTION_VOLATILE, bits, handle)) return 1;
    RegCloseKey(handle);
    return 0;
}

int Link(const char* key, const char* target, const char* bits) {
    HKEY handle;
    if (MakeKey(key, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE, bits, handle)) return 1;
    const std::wstring name = Wide(target);
    // A link's target has no NUL.
    const LSTATUS status = RegSetValueExW(handle, L"SymbolicLinkValue", 0, REG_LINK,
                                          reinterpret_cast<const BYTE*>(name.data()),
                                          static_cast<DWORD>(name.size() * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? 0 : 1;
}

// Everyone may read the key; with `write`, also change it.
int Lock(const char* key, bool write, const char* bits) {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, WRITE_DAC | ViewFlag(bits), &handle) != ERROR_SUCCESS)
        return 1;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    alignas(DWORD) unsigned char aclBytes[256];
    ACL* acl = reinterpret_cast<ACL*>(aclBytes);
    InitializeAcl(acl, sizeof aclBytes, ACL_REVISION);
    AddAccessAllowedAce(acl, ACL_REVISION, write ? KEY_ALL_ACCESS : KEY_READ, everyone);
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    const LSTATUS status = RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, &descriptor);
    FreeSid(everyone);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? 0 : 1;
}

int Set(const char* key, const char* name, const char* type, const char* hex, const char* bits) {
    std::vector<unsigned char> data;
    for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        data.push_back(static_cast<unsigned char>(std::strtoul(std::string(hex + i, 2).c_str(), nullptr, 16)));
    HKEY handle;
    if (MakeKey(key, 0, bits, handle)) return 1;
    const std::wstring wide = Wide(name);
    CountedName counted{static_cast<USHORT>(wide.size() * 2), static_cast<USHORT>(wide.size() * 2), wide.c_str()};
    const LONG status = NtSetValueKey(handle, &counted, 0, std::strtoul(type, nullptr, 10), data.data(),
                                      static_cast<ULONG>(data.size()));
    RegCloseKey(handle);
    return status == 0 ? 0 : 1;
}

// Names as ASCII, '?' for other characters; the bytes in hex.
int Dump(const char* key, const char* bits) {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, KEY_QUERY_VALUE | ViewFlag(bits), &handle) !=
        ERROR_SUCCESS)
        return 1;
    std::vector<unsigned char> info(1 << 16);
    for (ULONG index = 0;; ++index) {
        ULONG needed = 0;
        LONG status = NtEnumerateValueKey(handle, index, 1, info.data(), static_cast<ULONG>(info.size()), &needed);
        if (status == static_cast<LONG>(0x80000005) || status == static_cast<LONG>(0xC0000023)) {
            info.resize(needed);
            status = NtEnumerateValueKey(handle, index, 1, info.data(), static_cast<ULONG>(info.size()), &needed);
        }
        if (status != 0) break;
        // KEY_VALUE_FULL_INFORMATION: title index, type, data offset, data
        // length, name length, then the name.
        ULONG fields[5];
        std::memcpy(fields, info.data(), sizeof fields);
        std::string line;
        for (ULONG i = 0; i < fields[4] / 2; ++i) {
            wchar_t unit;
            std::memcpy(&unit, info.data() + 20 + 2 * i, 2);
            line.push_back(unit >= 0x20 && unit < 0x7F ? static_cast<char>(unit) : '?');
        }
        line += "=" + std::to_string(fields[1]) + ":";
        for (ULONG i = 0; i < fields[3]; ++i) {
            char byte[3];
            std::snprintf(byte, sizeof byte, "%02x", info[fields[2] + i]);
            line += byte;
        }
        std::printf("%s\n", line.c_str());
    }
    RegCloseKey(handle);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (argc == 2 && command == "present") return ExpectPresent();
    if (argc == 2 && command == "absent") return ExpectAbsent();
    if (argc == 4 && command == "hold") return Hold(argv[2], argv[3]);
    if (argc == 4 && command == "volatile") return Volatile(argv[2], argv[3]);
    if (argc == 5 && command == "link") return Link(argv[2], argv[3], argv[4]);
    if (argc == 7 && command == "set") return Set(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (argc == 4 && command == "dump") return Dump(argv[2], argv[3]);
    if (argc == 4 && (command == "lock" || command == "unlock")) return Lock(argv[2], command == "unlock", argv[3]);
    std::printf("usage: install_client present|absent|hold|volatile|link|set|dump|lock|unlock ...\n");
    return 2;
}
