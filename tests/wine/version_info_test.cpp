// The DLL's version resource as the platform's version API reads it, the way
// Explorer's properties and codec lists do: numbers, file type and the
// strings of its one translation.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_files.h"

namespace {

// "1.2.3" as the two 32-bit halves of a fixed version, build number 0.
bool ParseVersion(const std::string& text, DWORD& high, DWORD& low) {
    // Zeros only give the variables defined values; they are not used unless all three numbers
    // were read.
    unsigned major = 0, minor = 0, patch = 0;
    // sscanf returns how many numbers it stored, so "1.2" yields 2 and is refused before high or
    // low is touched.
    if (std::sscanf(text.c_str(), "%u.%u.%u", &major, &minor, &patch) != 3) return false;
    // "1.2.3" gives high 0x00010002 and low 0x00030000, the packing that the fixed part's MS and
    // LS fields use.
    high = (major << 16) | minor;
    low = patch << 16;
    return true;
}

// Looks up a path such as \StringFileInfo\040904b0\ProductName. The API returns a pointer into the
// block, which is copied here; an absent string becomes a marker text, so the comparison in
// CheckString fails with a readable message.
std::string StringValue(std::vector<char>& block, const char* translation, const char* name) {
    const std::string path = std::string("\\StringFileInfo\\") + translation + "\\" + name;
    char* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
        return "<missing " + std::string(name) + ">";
    return std::string(text);
}

// The reported line is the one in this function, the same for every string, so the message must
// carry the name to tell them apart.
void CheckString(std::vector<char>& block, const char* translation, const char* name, const std::string& expected) {
    const std::string actual = StringValue(block, translation, name);
    if (actual != expected)
        winetest::ReportFailure(__FILE__, __LINE__,
                                std::string(name) + " is \"" + actual + "\", expected \"" + expected + "\"");
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage, distinct from the 1 that Finish returns for failed checks.
    if (argc != 5) {
        std::printf("usage: version_info_test <zodazi.dll> <version> <copyright> <description>\n");
        return 2;
    }
    const std::string dll = winetest::WindowsPath(argv[1]);
    const std::string version = argv[2];
    const std::string copyright = argv[3];
    const std::string description = argv[4];
    DWORD versionHigh = 0, versionLow = 0;
    if (!ParseVersion(version, versionHigh, versionLow)) {
        std::printf("version_info_test: \"%s\" is not a version\n", version.c_str());
        return 2;
    }

    winetest::SetCase("resource");
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(dll.c_str(), &ignored);
    WT_CHECK(size > 0);
    // There is no block to query without a size; the check above has already counted the failure,
    // so Finish returns 1.
    if (size == 0) return winetest::Finish("version_info_test");
    // Must outlive fixed and languages, which point into this buffer.
    std::vector<char> block(size);
    WT_CHECK(GetFileVersionInfoA(dll.c_str(), 0, size, block.data()));

    winetest::SetCase("fixed part");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    WT_CHECK(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    WT_CHECK(fixed != nullptr && fixedSize >= sizeof(VS_FIXEDFILEINFO));
    // A failed check does not stop the program, so the pointer is tested again before it is read.
    if (fixed) {
        WT_CHECK_EQ(fixed->dwSignature, 0xFEEF04BDu);
        WT_CHECK_EQ(fixed->dwFileVersionMS, versionHigh);
        WT_CHECK_EQ(fixed->dwFileVersionLS, versionLow);
        WT_CHECK_EQ(fixed->dwProductVersionMS, versionHigh);
        WT_CHECK_EQ(fixed->dwProductVersionLS, versionLow);
        WT_CHECK_EQ(fixed->dwFileType, VFT_DRV);
        WT_CHECK_EQ(fixed->dwFileSubtype, VFT2_DRV_INSTALLABLE);
        // The mask tells which flag bits are valid; none of those may be set.
        WT_CHECK_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0);
    }

    // Readers look the strings up under the translation the resource lists.
    winetest::SetCase("strings");
    WORD* languages = nullptr;
    UINT languagesSize = 0;
    WT_CHECK(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&languages),
                            &languagesSize));
    WT_CHECK(languages != nullptr && languagesSize >= 2 * sizeof(WORD));
    // The value is an array of language and code page pairs; one whole pair is needed, and only
    // the first is used.
    if (languages && languagesSize >= 2 * sizeof(WORD)) {
        // Eight hex digits and the terminating zero.
        char translation[9];
        // Language first, then code page, each padded to four digits: 0x0409 and 0x04B0 give
        // "040904b0".
        std::snprintf(translation, sizeof(translation), "%04x%04x", languages[0], languages[1]);
        CheckString(block, translation, "FileDescription", description);
        CheckString(block, translation, "ProductName", "zodazi");
        CheckString(block, translation, "OriginalFilename", "zodazi.dll");
        CheckString(block, translation, "FileVersion", version);
        CheckString(block, translation, "ProductVersion", version);
        CheckString(block, translation, "LegalCopyright", copyright);
    }
    return winetest::Finish("version_info_test");
}
