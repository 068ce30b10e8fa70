// What a conversion must produce, written from the integer arithmetic of the
// colour model alone and sharing no code with the kernels: one pixel, and
// whole expected frames in either row order.
#pragma once

#include <algorithm>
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

// Where one pixel's samples lie in a frame of an input layout, stated here
// from each layout's definition, apart from the converters' walks, so that a
// walk that reads the wrong row or column of samples differs from it.
struct Samples {
    std::size_t y, u, v;
};

using Input = zodazi::InputLayout;

inline Samples SamplesAt(Input input, int width, int rows, int x, int row) {
    const std::size_t w = static_cast<std::size_t>(width), r = static_cast<std::size_t>(row);
    const std::size_t column = static_cast<std::size_t>(x);
    switch (input) {
        case Input::Yuy2: {
            // Y0 U Y1 V for each pair of pixels.
            const std::size_t pair = r * 2 * w + 4 * (column / 2);
            return {r * 2 * w + 2 * column, pair + 1, pair + 3};
        }
        case Input::I420: {
            // The Y plane, then Cb and Cr planes of one sample a 2x2 block.
            const std::size_t luma = w * static_cast<std::size_t>(rows);
            const std::size_t chroma = r / 2 * (w / 2) + column / 2;
            return {r * w + column, luma + chroma, luma + luma / 4 + chroma};
        }
    }
    return {};
}

// The highest byte a pixel's samples take.
inline std::size_t LastSampleByte(const Samples& s) { return std::max(s.y, std::max(s.u, s.v)); }

// What a frame of `input` gives when `sourceAmount` of its bytes may be read:
// every pixel, in reading order, until one of a pixel's chroma group (the
// pixels that share its sample across) has a sample at or past the amount,
// and the padding of every row whose samples all lie within it. Other bytes
// of `frame`, which holds the whole output, are left alone.
inline void ExpectedFrame(Input input, const std::uint8_t* source, int width, int rows, std::size_t sourceAmount,
                          Output output, bool bottomUp, std::uint8_t* frame) {
    const int group = zodazi::FormatOf(input).chromaWidth;
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* out = frame + OutputRowOffset(row, rows, width, output, bottomUp);
        for (int x = 0; x < width; ++x) {
            for (int shared = x - x % group; shared < x - x % group + group; ++shared)
                if (LastSampleByte(SamplesAt(input, width, rows, shared, row)) >= sourceAmount) return;
            const Samples s = SamplesAt(input, width, rows, x, row);
            StorePixel(output, PixelRgb(source[s.y], source[s.u], source[s.v]),
                       out + x * reference::PixelBytes(output));
        }
        ClearPadding(out, width, output);
    }
}

inline std::vector<std::uint8_t> ExpectedFrame(Input input, const std::vector<std::uint8_t>& source, int width,
                                               int rows, Output output, bool bottomUp) {
    std::vector<std::uint8_t> frame(FrameBytes(width, rows, output));
    ExpectedFrame(input, source.data(), width, rows, source.size(), output, bottomUp, frame.data());
    return frame;
}

struct Yuv {
    std::uint8_t y, u, v;
};

// A frame of `input` laid out from the samples `pixel(x, row)` gives, the
// frame's size the table's. Pixels that share a chroma sample must give it
// alike: the last one's stands.
template <typename PixelOf>
std::vector<std::uint8_t> FrameOf(Input input, int width, int rows, PixelOf pixel) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(zodazi::FormatOf(input).FrameBytes(width, rows)));
    for (int row = 0; row < rows; ++row) {
        for (int x = 0; x < width; ++x) {
            const Yuv p = pixel(x, row);
            const Samples s = SamplesAt(input, width, rows, x, row);
            frame.at(s.y) = p.y, frame.at(s.u) = p.u, frame.at(s.v) = p.v;
        }
    }
    return frame;
}

}  // namespace reference
