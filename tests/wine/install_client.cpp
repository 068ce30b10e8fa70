// A client that never installs anything itself: it looks for a YUY2
// decompressor the way players do, and either decodes a frame with the one it
// finds ("present") or checks that there is none ("absent").
#include <windows.h>
#include <vfw.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "tests/wine/wine_test_formats.h"

namespace {

using winetest::InputHeader;
using winetest::InputLayout;

int Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return 1;
}

int ExpectPresent() {
    BITMAPINFOHEADER input = InputHeader(InputLayout::Yuy2, 8, 2);
    BITMAPINFOHEADER output = winetest::OutputFormatFor(winetest::OutputKind::Rgb24, 8, 2).header;
    HIC codec = ICLocate(ICTYPE_VIDEO, 0, &input, &output, ICMODE_DECOMPRESS);
    if (!codec) return Fail("ICLocate found no YUY2 decompressor");

    ICINFO info = {};
    if (!ICGetInfo(codec, &info, sizeof(info))) return Fail("ICGetInfo");
    if (std::wcscmp(info.szDescription, L"Quarn YUV Decoder") != 0) return Fail("a different decompressor answered");

    // Luma 235 with neutral chroma is studio white: blue, green, red FE FF FE.
    std::vector<unsigned char> source(8 * 2 * 2);
    for (size_t i = 0; i < source.size(); i += 2) {
        source[i] = 235;
        source[i + 1] = 128;
    }
    std::vector<unsigned char> decoded(8 * 2 * 3 + 4, 0xA5);
    if (ICDecompress(codec, 0, &input, source.data(), &output, decoded.data()) != ICERR_OK)
        return Fail("ICDecompress");
    for (size_t i = 0; i < 8 * 2 * 3; i += 3)
        if (decoded[i] != 0xFE || decoded[i + 1] != 0xFF || decoded[i + 2] != 0xFE) return Fail("decoded bytes");
    for (size_t i = 8 * 2 * 3; i < decoded.size(); ++i)
        if (decoded[i] != 0xA5) return Fail("wrote past the frame");
    ICClose(codec);
    std::printf("present: decoded with %ls\n", info.szDriver);
    return 0;
}

int ExpectAbsent() {
    BITMAPINFOHEADER input = InputHeader(InputLayout::Yuy2, 8, 2);
    HIC codec = ICLocate(ICTYPE_VIDEO, 0, &input, nullptr, ICMODE_DECOMPRESS);
    if (codec) {
        ICClose(codec);
        return Fail("a YUY2 decompressor is still installed");
    }
    std::printf("absent: no YUY2 decompressor\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "present") == 0) return ExpectPresent();
    if (argc == 2 && std::strcmp(argv[1], "absent") == 0) return ExpectAbsent();
    std::printf("usage: install_client present|absent\n");
    return 2;
}
