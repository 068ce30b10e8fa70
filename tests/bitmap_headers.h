// Bitmap headers for the driver's callers in the tests and the fuzz inputs;
// no test framework, so that the fuzz replay can build them too.
#pragma once

#include <cstddef>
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

// An otherwise sound output header that no row converts `input` into, asked
// of the table so that a layout it gains never turns a test's refused
// example into an accepted one. No row writes pixels of no bits.
inline BITMAPINFOHEADER RefusedOutput(zodazi::InputLayout input, LONG width, LONG height) {
    for (const WORD bitCount : {32, 24, 16, 8})
        for (const DWORD compression : {DWORD{BI_RGB}, DWORD{BI_BITFIELDS}})
            if (!zodazi::PairConverted(input, compression, bitCount))
                return Header(compression, width, height, bitCount);
    return Header(BI_RGB, width, height, 0);
}

// The bytes of the frame `output` asks `input` to be converted into, from
// the row that serves it (0 for a pair no row converts).
inline std::size_t OutputFrameBytes(zodazi::InputLayout input, const BITMAPINFOHEADER& output) {
    const zodazi::Conversion* row = zodazi::FindConversion(input, output.biCompression, output.biBitCount, false,
                                                           output.biHeight > 0);
    const std::int32_t rows = output.biHeight < 0 ? -output.biHeight : output.biHeight;
    return row ? row->FrameBytes(output.biWidth, rows) : 0;
}

}  // namespace driver_test
