// The source frames every route of one size reads: one picture, as YUY2 and
// as I420.
#pragma once

#include <cstdint>

#include "bench/aligned_buffer.h"
#include "kernels/layouts.h"

namespace zodazi_bench {

using zodazi::InputLayout;

struct BenchFrames {
    BenchFrames(int width, int height);

    int width;
    int height;
    // 2·w·h bytes; the chroma of each pixel pair is that of its I420 block.
    AlignedBuffer yuy2;
    // Luma, then Cb, then Cr, w·h·3/2 bytes.
    AlignedBuffer i420;

    // The frame of an input layout.
    const AlignedBuffer& Of(InputLayout input) const {
        switch (input) {
            case InputLayout::Yuy2: return yuy2;
            case InputLayout::I420: return i420;
        }
        return yuy2;
    }

    const std::uint8_t* Luma() const { return i420.data(); }
    const std::uint8_t* Cb() const { return i420.data() + LumaSize(); }
    const std::uint8_t* Cr() const { return Cb() + LumaSize() / 4; }
    std::size_t LumaSize() const { return static_cast<std::size_t>(width) * height; }
};

}  // namespace zodazi_bench
