#include "client/client_formats.h"

#include <cstdio>

#include "driver/fourcc.h"

namespace client {

namespace {

constexpr DWORD Rgb565Masks[3] = {0xF800, 0x07E0, 0x001F};

LONG Magnitude(LONG value) { return value < 0 ? -value : value; }

}  // namespace

BITMAPINFOHEADER InputHeader(zodazi::InputLayout input, LONG width, LONG rows) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = rows;
    header.biPlanes = 1;
    header.biBitCount = input == zodazi::InputLayout::Yuy2 ? 16 : 12;
    header.biCompression = input == zodazi::InputLayout::Yuy2 ? zodazi::FourccYuy2 : zodazi::FourccI420;
    header.biSizeImage = static_cast<DWORD>(zodazi::InputFrameBytes(input, width, rows));
    return header;
}

OutputFormat OutputFormatFor(zodazi::OutputLayout output, LONG width, LONG height) {
    OutputFormat format = {};
    BITMAPINFOHEADER& header = format.header;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(8 * zodazi::OutputPixelBytes(output));
    header.biSizeImage = static_cast<DWORD>(zodazi::OutputFrameBytes(output, width, Magnitude(height)));
    switch (output) {
        case zodazi::OutputLayout::Rgb24:
        case zodazi::OutputLayout::Rgb555: header.biCompression = BI_RGB; break;
        case zodazi::OutputLayout::Rgb565:
            header.biCompression = BI_BITFIELDS;
            for (int i = 0; i < 3; ++i) format.masks[i] = Rgb565Masks[i];
            break;
        case zodazi::OutputLayout::Yuy2: header.biCompression = zodazi::FourccYuy2; break;
    }
    return format;
}

OutputFormat OutputFormatOf(const zodazi::ConverterEntry& conversion, LONG width, LONG rows) {
    const bool bottomUp = conversion.bottomUp || conversion.kernel == zodazi::RowKernel::None;
    return OutputFormatFor(conversion.output, width, bottomUp ? rows : -rows);
}

const char* InputName(zodazi::InputLayout input) { return input == zodazi::InputLayout::Yuy2 ? "YUY2" : "I420"; }

const char* OutputName(zodazi::OutputLayout output) {
    switch (output) {
        case zodazi::OutputLayout::Rgb24: return "RGB24";
        case zodazi::OutputLayout::Rgb555: return "RGB555";
        case zodazi::OutputLayout::Rgb565: return "RGB565";
        case zodazi::OutputLayout::Yuy2: return "YUY2";
    }
    return "?";
}

std::string FourccText(DWORD fourcc) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
        if (c < 0x20 || c > 0x7E) {
            char number[16];
            std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(fourcc));
            return number;
        }
        text += c;
    }
    return text;
}

std::string InputText(const BITMAPINFOHEADER& header) {
    const std::string compression = header.biCompression == BI_RGB ? "RGB" : FourccText(header.biCompression);
    return compression + " " + std::to_string(header.biWidth) + "x" + std::to_string(Magnitude(header.biHeight));
}

std::string OutputText(const BITMAPINFOHEADER& header) {
    const char* orientation = header.biHeight < 0 ? " top-down" : " bottom-up";
    if (header.biCompression == BI_RGB && header.biBitCount == 24) return std::string("RGB24") + orientation;
    if (header.biCompression == BI_RGB && header.biBitCount == 16) return std::string("RGB555") + orientation;
    if (header.biCompression == BI_BITFIELDS && header.biBitCount == 16) return std::string("RGB565") + orientation;
    if (header.biCompression == zodazi::FourccYuy2) return "YUY2";
    return (header.biCompression == BI_RGB ? "RGB" : FourccText(header.biCompression)) + " " +
           std::to_string(header.biBitCount) + "-bit" + orientation;
}

std::string ConversionText(const zodazi::ConverterEntry& entry) {
    std::string text = std::string(InputName(entry.input)) + " -> " + OutputName(entry.output);
    if (entry.kernel != zodazi::RowKernel::None) text += entry.bottomUp ? " bottom-up" : " top-down";
    return text;
}

double Seconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace client
