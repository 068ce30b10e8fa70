// A client that never installs anything itself. It looks for a decompressor
// the ways players do: ICLocate by input format (handler 0 or the source's
// FOURCC) and ICOpen by the source's FOURCC, which is how DrawDib and the AVI
// player open "vidc.<FOURCC>". "present" decodes a white frame of each input
// layout through every way; "absent" checks that none of them finds anything.
#include <windows.h>
#include <vfw.h>

#include <cstdio>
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

void DecodeWith(HIC codec, InputLayout layout, BITMAPINFOHEADER& input, BITMAPINFOHEADER& output) {
    ICINFO info = {};
    WT_CHECK(ICGetInfo(codec, &info, sizeof(info)) != 0);
    WT_CHECK(std::wcscmp(info.szDescription, L"" ZODAZI_DESCRIPTION) == 0);

    std::vector<unsigned char> source = WhiteFrame(layout);
    std::vector<unsigned char> decoded(FrameBytes + 4, Guard);
    WT_CHECK_EQ(ICDecompress(codec, 0, &input, source.data(), &output, decoded.data()), ICERR_OK);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < FrameBytes; i += 3)
        if (decoded[i] != 0xFE || decoded[i + 1] != 0xFF || decoded[i + 2] != 0xFE) ++wrong;
    WT_CHECK_EQ(wrong, 0);
    for (std::size_t i = FrameBytes; i < decoded.size(); ++i) WT_CHECK_EQ(decoded[i], Guard);
}

int ExpectPresent() {
    for (InputLayout layout : Layouts) {
        for (Way way : Ways) {
            SetCase(way, layout);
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
            if (codec) ICClose(codec);
        }
    }
    return winetest::Finish("install_client absent");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "present") == 0) return ExpectPresent();
    if (argc == 2 && std::strcmp(argv[1], "absent") == 0) return ExpectAbsent();
    std::printf("usage: install_client present|absent\n");
    return 2;
}
