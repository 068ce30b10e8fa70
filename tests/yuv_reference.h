// What a conversion must produce, written from the integer arithmetic of the
// colour model alone and sharing no code with the kernels: one pixel, and
// whole expected frames in either row order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "converters/bitmap_rows.h"
#include "converters/conversion_table.h"

namespace reference {

struct Rgb {
    int r, g, b;
};

inline int Clamp(int x) { return x < 0 ? 0 : (x > 255 ? 255 : x); }

inline Rgb PixelRgb(int y, int u, int v) {
    const int luma = (y * 149) >> 7;
    const int bu = ((u * 129) >> 6) - 277;
    const int rv = ((v * 204) >> 7) - 223;
    const int gu = ((u * 50) >> 7) - 136;
    const int gv = (v * 104) >> 7;
    return {Clamp(luma + rv), Clamp(luma - gu - gv), Clamp(luma + bu)};
}

inline std::uint16_t Rgb555(Rgb c) { return static_cast<std::uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3); }
inline std::uint16_t Rgb565(Rgb c) { return static_cast<std::uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3); }

// The RGB layouts of the conversion table's outputs.
using Output = zodazi::OutputLayout;

// Stated here, apart from the table's own facts; the copy has no pixels of
// its own.
inline int PixelBytes(Output output) {
    switch (output) {
        case Output::Rgb24: return 3;
        case Output::Rgb555:
        case Output::Rgb565:
        case Output::Yuy2: return 2;
    }
    return 0;
}

inline void StoreWord(std::uint16_t word, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(word & 0xFF);
    out[1] = static_cast<std::uint8_t>(word >> 8);
}

// Blue, green, red; or the word low byte first. The copy is no pixel of
// RGB and stores nothing.
inline void StorePixel(Output output, Rgb c, std::uint8_t* out) {
    switch (output) {
        case Output::Rgb24:
            out[0] = static_cast<std::uint8_t>(c.b);
            out[1] = static_cast<std::uint8_t>(c.g);
            out[2] = static_cast<std::uint8_t>(c.r);
            return;
        case Output::Rgb555: StoreWord(Rgb555(c), out); return;
        case Output::Rgb565: StoreWord(Rgb565(c), out); return;
        case Output::Yuy2: return;
    }
}

// A device-independent bitmap's row: the pixels, then zeros up to a multiple
// of 4 bytes.
inline std::size_t RowStride(int width, Output output) {
    return static_cast<std::size_t>(zodazi::BitmapRowBytes(reference::PixelBytes(output), width));
}

inline std::size_t FrameBytes(int width, int rows, Output output) {
    return RowStride(width, output) * static_cast<std::size_t>(rows);
}

// Where picture row `row` of `rows` lies in the output.
inline std::size_t OutputRowOffset(int row, int rows, int width, Output output, bool bottomUp) {
    const int memoryRow = bottomUp ? rows - 1 - row : row;
    return static_cast<std::size_t>(memoryRow) * RowStride(width, output);
}

inline void ClearPadding(std::uint8_t* row, int width, Output output) {
    for (std::size_t i = static_cast<std::size_t>(width) * reference::PixelBytes(output); i < RowStride(width, output); ++i)
        row[i] = 0;
}

// What a YUY2 frame of `rows` rows gives when `sourceAmount` of its bytes may
// be read: every pixel whose pair's four bytes all lie within the amount, and
// the padding of every row that lies within it whole. Other bytes of `frame`,
// which holds the whole output, are left alone.
inline void Yuy2Frame(const std::uint8_t* source, int width, int rows, std::size_t sourceAmount, Output output,
                      bool bottomUp, std::uint8_t* frame) {
    const std::size_t rowBytes = 2 * static_cast<std::size_t>(width);
    for (int row = 0; row < rows; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * rowBytes;
        const std::uint8_t* line = source + start;
        std::uint8_t* out = frame + OutputRowOffset(row, rows, width, output, bottomUp);
        for (int x = 0; x < width; ++x) {
            if (start + 4 * (x / 2 + 1) > sourceAmount) return;
            const std::uint8_t* pair = line + 4 * (x / 2);
            StorePixel(output, PixelRgb(line[2 * x], pair[1], pair[3]), out + x * reference::PixelBytes(output));
        }
        ClearPadding(out, width, output);
    }
}

inline void I420Frame(const std::uint8_t* source, int width, int rows, Output output, bool bottomUp,
                      std::uint8_t* frame) {
    const std::size_t lumaBytes = static_cast<std::size_t>(width) * rows;
    const std::uint8_t* cb = source + lumaBytes;
    const std::uint8_t* cr = cb + lumaBytes / 4;
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* out = frame + OutputRowOffset(row, rows, width, output, bottomUp);
        for (int x = 0; x < width; ++x) {
            const std::size_t chroma = static_cast<std::size_t>(row / 2) * (width / 2) + x / 2;
            const Rgb c = PixelRgb(source[static_cast<std::size_t>(row) * width + x], cb[chroma], cr[chroma]);
            StorePixel(output, c, out + x * reference::PixelBytes(output));
        }
        ClearPadding(out, width, output);
    }
}

inline std::vector<std::uint8_t> Yuy2Frame(const std::uint8_t* source, int width, int rows, Output output,
                                           bool bottomUp) {
    std::vector<std::uint8_t> frame(FrameBytes(width, rows, output));
    Yuy2Frame(source, width, rows, 2 * static_cast<std::size_t>(width) * rows, output, bottomUp, frame.data());
    return frame;
}

inline std::vector<std::uint8_t> I420Frame(const std::uint8_t* source, int width, int rows, Output output,
                                           bool bottomUp) {
    std::vector<std::uint8_t> frame(FrameBytes(width, rows, output));
    I420Frame(source, width, rows, output, bottomUp, frame.data());
    return frame;
}

}  // namespace reference
