// Bitmap headers for the driver's callers in the tests and the fuzz inputs;
// no test framework, so that the fuzz replay can build them too.
#pragma once

#include <cstdint>

#include "converters/conversion_table.h"
#include "platform/win_types.h"

namespace driver_test {

// A 40-byte header with biSizeImage 0.
inline BITMAPINFOHEADER Header(DWORD compression, LONG width, LONG height, WORD bitCount) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = compression;
    return header;
}

inline BITMAPINFOHEADER Yuy2(LONG width, LONG height) {
    BITMAPINFOHEADER header = Header(zodazi::FourccYuy2, width, height, 16);
    header.biSizeImage = static_cast<DWORD>(2 * std::int64_t{width} * height);
    return header;
}

inline BITMAPINFOHEADER I420(LONG width, LONG height) {
    BITMAPINFOHEADER header = Header(zodazi::FourccI420, width, height, 12);
    header.biSizeImage = static_cast<DWORD>(std::int64_t{width} * height * 3 / 2);
    return header;
}

// A whole source frame's header of any input layout.
inline BITMAPINFOHEADER Source(zodazi::InputLayout layout, LONG width, LONG height) {
    const zodazi::InputFormat& format = zodazi::FormatOf(layout);
    BITMAPINFOHEADER header = Header(format.fourcc, width, height, static_cast<WORD>(format.bitsPerPixel));
    header.biSizeImage = static_cast<DWORD>(format.FrameBytes(width, height < 0 ? -std::int64_t{height} : height));
    return header;
}

inline BITMAPINFOHEADER Rgb(LONG width, LONG height, WORD bitCount) {
    return Header(BI_RGB, width, height, bitCount);
}

}  // namespace driver_test
