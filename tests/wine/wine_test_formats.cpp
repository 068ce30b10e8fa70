#include "tests/wine/wine_test_formats.h"

#include <cstring>
#include <string>

#include "tests/wine/wine_test_check.h"

namespace winetest {

namespace {

constexpr DWORD FourccYuy2 = mmioFOURCC('Y', 'U', 'Y', '2');
constexpr DWORD FourccI420 = mmioFOURCC('I', '4', '2', '0');

}  // namespace

const char* LayoutName(InputLayout layout) { return layout == InputLayout::Yuy2 ? "YUY2" : "I420"; }

const char* OutputName(OutputKind kind) {
    switch (kind) {
        case OutputKind::Rgb24: return "RGB24";
        case OutputKind::Rgb555: return "RGB555";
        case OutputKind::Rgb565: return "RGB565";
        case OutputKind::Yuy2Copy: return "YUY2";
    }
    return "?";
}

std::size_t InputFrameBytes(InputLayout layout, int width, int rows) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
    return layout == InputLayout::Yuy2 ? 2 * pixels : pixels * 3 / 2;
}

int OutputPixelBytes(OutputKind kind) { return kind == OutputKind::Rgb24 ? 3 : 2; }

std::size_t OutputRowBytes(OutputKind kind, int width) {
    return (static_cast<std::size_t>(width) * OutputPixelBytes(kind) + 3) / 4 * 4;
}

BITMAPINFOHEADER InputHeader(InputLayout layout, LONG width, LONG height) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = layout == InputLayout::Yuy2 ? 16 : 12;
    header.biCompression = layout == InputLayout::Yuy2 ? FourccYuy2 : FourccI420;
    header.biSizeImage = static_cast<DWORD>(InputFrameBytes(layout, width, height < 0 ? -height : height));
    return header;
}

OutputFormat OutputFormatFor(OutputKind kind, LONG width, LONG height) {
    OutputFormat format = {};
    BITMAPINFOHEADER& header = format.header;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(8 * OutputPixelBytes(kind));
    switch (kind) {
        case OutputKind::Rgb24:
        case OutputKind::Rgb555: header.biCompression = BI_RGB; break;
        case OutputKind::Rgb565:
            header.biCompression = BI_BITFIELDS;
            format.masks[0] = 0xF800;
            format.masks[1] = 0x07E0;
            format.masks[2] = 0x001F;
            break;
        case OutputKind::Yuy2Copy: header.biCompression = FourccYuy2; break;
    }
    return format;
}

std::vector<std::uint8_t> OrientedFrame(OutputKind kind, const std::uint8_t* topDown, std::size_t rowBytes,
                                        std::size_t rows, bool bottomUp) {
    std::vector<std::uint8_t> frame(topDown, topDown + rowBytes * rows);
    if (!bottomUp || kind == OutputKind::Yuy2Copy) return frame;
    for (std::size_t row = 0; row < rows; ++row)
        std::memcpy(frame.data() + row * rowBytes, topDown + (rows - 1 - row) * rowBytes, rowBytes);
    return frame;
}

void CheckSameBytes(const char* file, int line, const std::uint8_t* actual, const std::uint8_t* expected,
                    std::size_t size, std::size_t rowBytes) {
    std::size_t first = size, differing = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (actual[i] == expected[i]) continue;
        if (differing++ == 0) first = i;
    }
    if (differing == 0) return;
    ReportFailure(file, line,
                  std::to_string(differing) + " of " + std::to_string(size) + " bytes differ; the first in row " +
                      std::to_string(first / rowBytes) + " at byte " + std::to_string(first % rowBytes) + ": " +
                      std::to_string(actual[first]) + ", expected " + std::to_string(expected[first]));
}

}  // namespace winetest
