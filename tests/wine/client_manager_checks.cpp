// Registration, opening, description and lookup through the compression
// manager.
#include <cstring>
#include <cwchar>

#include "tests/wine/client_sections.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_files.h"
#include "tests/wine/wine_test_formats.h"

namespace winetest {

namespace {

using zodazi::FourccI420;
using zodazi::FourccYuy2;
constexpr DWORD FourccIyuv = mmioFOURCC('I', 'Y', 'U', 'V');
// A handler name of our own, so that removing it disturbs no other test.
constexpr DWORD SpareHandler = mmioFOURCC('Z', 'D', 'Z', 'T');

// N comes from the field's array type, so the comparison stops at the end of the field even if the
// driver left it without a terminator.
template <std::size_t N>
bool SameText(const WCHAR (&field)[N], const wchar_t* text) {
    return std::wcsncmp(field, text, N) == 0;
}

void CheckDescription(HIC decoder) {
    // The 0xAB fill makes a field that nobody writes fail its comparison below, where zeroed
    // memory could hide it.
    ICINFO info;
    std::memset(&info, 0xAB, sizeof info);
    WT_CHECK_EQ(ICGetInfo(decoder, &info, sizeof info), sizeof(ICINFO));
    WT_CHECK_EQ(info.dwSize, sizeof(ICINFO));
    WT_CHECK_EQ(info.fccType, ICTYPE_VIDEO);
    // Whatever handler the instance was opened under.
    WT_CHECK_EQ(info.fccHandler, FourccYuy2);
    WT_CHECK_EQ(info.dwFlags, VIDCF_TEMPORAL);
    WT_CHECK_EQ(info.dwVersion, 1);
    WT_CHECK_EQ(info.dwVersionICM, ICVERSION);
    WT_CHECK(SameText(info.szName, L"ZODAZI"));
    WT_CHECK(SameText(info.szDescription, L"Quarn YUV Decoder"));
}

void CheckOpenAndDescribe() {
    SetCase("ICOpen vidc.YUY2, ICGetInfo");
    HIC decoder = ICOpen(ICTYPE_VIDEO, FourccYuy2, ICMODE_DECOMPRESS);
    WT_CHECK(decoder != nullptr);
    if (!decoder) return;
    CheckDescription(decoder);
    WT_CHECK_EQ(ICClose(decoder), ICERR_OK);
}

// The manager lists the registered driver by the file it loads; the names
// come only from an open instance.
void CheckEnumeration() {
    SetCase("ICInfo enumeration");
    bool listed = false;
    ICINFO info;
    // ICInfo takes a small number as an index into the installed drivers and answers FALSE past
    // the last one. The limit of 64 keeps the loop finite in any case.
    for (DWORD index = 0; index < 64; ++index) {
        std::memset(&info, 0, sizeof info);
        info.dwSize = sizeof info;
        if (!ICInfo(ICTYPE_VIDEO, index, &info)) break;
        // The loop goes on after a match, so each entry listed under YUY2 has to name the driver's
        // file, not just the first.
        if (info.fccHandler != FourccYuy2) continue;
        listed = true;
        const std::size_t length = std::wcslen(info.szDriver);
        // The name is 10 characters long and may follow a path, so only the tail is compared: a
        // 30-character entry is read from offset 20. The length test comes first to keep the
        // pointer inside the string.
        WT_CHECK(length >= 10 && _wcsicmp(info.szDriver + length - 10, L"zodazi.dll") == 0);
    }
    WT_CHECK(listed);
}

void CheckInstallAndRemove(const std::string& dllPath) {
    SetCase("ICInstall and ICRemove under a spare handler");
    const std::string windowsPath = WindowsPath(dllPath);
    // With ICINSTALL_DRIVER the LPARAM is the address of the file name, so windowsPath has to stay
    // alive across the call.
    WT_CHECK_EQ(ICInstall(ICTYPE_VIDEO, SpareHandler, reinterpret_cast<LPARAM>(windowsPath.c_str()), nullptr,
                          ICINSTALL_DRIVER),
                TRUE);
    HIC decoder = ICOpen(ICTYPE_VIDEO, SpareHandler, ICMODE_DECOMPRESS);
    WT_CHECK(decoder != nullptr);
    if (decoder) {
        CheckDescription(decoder);
        WT_CHECK_EQ(ICClose(decoder), ICERR_OK);
    }
    WT_CHECK_EQ(ICRemove(ICTYPE_VIDEO, SpareHandler, 0), TRUE);
    // Only a failing open shows that the removal took effect; ICRemove's own answer does not.
    WT_CHECK(ICOpen(ICTYPE_VIDEO, SpareHandler, ICMODE_DECOMPRESS) == nullptr);
}

// Without withOutput the two output fields are not used, as a null output header is passed.
// Handler 0 names no particular driver.
struct LocateCase {
    const char* name;
    DWORD handler;
    DWORD input;
    bool withOutput;
    DWORD outputCompression;
    WORD outputBitCount;
    bool found;
};

// Input I420 is found only by asking every vidc driver, as no driver is
// registered under its name.
const LocateCase LocateCases[] = {
    {"YUY2 to RGB24, any handler", 0, FourccYuy2, true, BI_RGB, 24, true},
    {"YUY2 to RGB24, handler YUY2", FourccYuy2, FourccYuy2, true, BI_RGB, 24, true},
    {"YUY2 to any output", 0, FourccYuy2, false, 0, 0, true},
    {"YUY2 to 5-6-5", 0, FourccYuy2, true, BI_BITFIELDS, 16, true},
    {"I420 to RGB24, any handler", 0, FourccI420, true, BI_RGB, 24, true},
    {"I420 to RGB24, handler I420", FourccI420, FourccI420, true, BI_RGB, 24, true},
    {"I420 to RGB555", 0, FourccI420, true, BI_RGB, 16, true},
    {"I420 to any output", 0, FourccI420, false, 0, 0, true},
    {"IYUV to RGB24", 0, FourccIyuv, true, BI_RGB, 24, false},
    {"I420 to 5-6-5", 0, FourccI420, true, BI_BITFIELDS, 16, false},
    {"YUY2 to RGB32", 0, FourccYuy2, true, BI_RGB, 32, false},
};

void CheckLocate() {
    for (const LocateCase& c : LocateCases) {
        SetCase(std::string("ICLocate ") + c.name);
        // Only biCompression is replaced, so an I420 or IYUV case keeps the remaining fields as
        // made for YUY2.
        BITMAPINFOHEADER input = InputHeader(InputLayout::Yuy2, 320, 240);
        input.biCompression = c.input;
        OutputFormat output = OutputFormatFor(OutputLayout::Rgb565, 320, 240);
        output.header.biCompression = c.outputCompression;
        output.header.biBitCount = c.outputBitCount;
        BITMAPINFOHEADER* wanted = c.withOutput ? &output.header : nullptr;

        // This list's own statement of what is found, held to the table.
        const zodazi::InputFormat* layout = zodazi::InputFormatOf(c.input);
        // An input unknown to the table gives a null layout and counts as not found. A known one
        // asked about without an output counts as found, since the size here is fixed at 320x240.
        WT_CHECK_EQ(c.found,
                    layout && (!c.withOutput ||
                               zodazi::PairConverted(layout->layout, c.outputCompression, c.outputBitCount)));
        HIC decoder = ICLocate(ICTYPE_VIDEO, c.handler, &input, wanted, ICMODE_DECOMPRESS);
        WT_CHECK_EQ(decoder != nullptr, c.found);
        if (!decoder) continue;
        // A located decoder is an open instance like one from ICOpen: it must describe itself
        // alike, accept the very formats it was located for, and be closed.
        CheckDescription(decoder);
        WT_CHECK_EQ(ICDecompressQuery(decoder, &input, wanted), ICERR_OK);
        WT_CHECK_EQ(ICClose(decoder), ICERR_OK);
    }
}

}  // namespace

// The driver must already be registered under YUY2, because the only installation done here is the
// spare one, which is removed again.
void CheckManager(const std::string& dllPath) {
    CheckOpenAndDescribe();
    CheckEnumeration();
    CheckInstallAndRemove(dllPath);
    CheckLocate();
}

}  // namespace winetest
