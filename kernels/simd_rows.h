// The one row template of every SIMD level, and the level's row table built
// from it. Internal linkage: each level's file instantiates it with that
// level's instruction set.
//
// A level is a traits type:
//   stepPixels            pixels of a row (of each row of an I420 pair) a step converts
//   streamingStoreBytes   the store size its streamed steps align to; 0 for a level that never streams
//   cachedStoresOnLines   whether its I420 row pairs through the caches start their stores on lines
//   yuy2PrefetchBytes     how far ahead a YUY2 step asks for its source; 0 for not at all
//   Below()               the rows of the level below, for rows narrower than one step
//   Constants, RowConstants()   what its steps read, built once a row
//   Yuy2Step<Output, Stores>(source, out, constants)   Output an OutputLayout of a YUY2 row kernel
//   Chroma, I420Chroma<Output>(cb, cr, constants)   the chroma terms of one step's columns
//   I420RowStep<Output, Stores>(luma, chroma, out, constants)   one row of an I420 step
//   Register, registerBytes, LoadRegister(at), PutRegister<Stores>(at, value)   the copy's moves
//   stringMoveCopies      whether copies smaller than a 4K-class frame take the string move (or else
//                         the level below)
// Each step converts (or copies) the pixels at its pointers and stores them
// as `Stores` (simd_row_walk.h) says. A level registers its table as
//   constexpr KernelTable Kernels = LevelTable<simd::LevelRows<Level>>();
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/kernel_table.h"
#include "kernels/simd_row_walk.h"

namespace zodazi {
namespace simd {
namespace {

// Whether the level below converts a row of this width. Such rows take the
// level below's kernel of the same pair, held as the type of that pair, so
// that a kernel of another output reached there does not build.
template <typename Level>
inline bool RowBelow(int width) {
    return width < Level::stepPixels;
}

// Where a row's streamed steps start, or -1 when it goes through the caches.
template <typename Level, int PixelBytes>
inline int StreamFrom(const std::uint8_t* row, const std::uint8_t* otherRow, int width) {
    if constexpr (Level::streamingStoreBytes == 0) {
        return -1;
    } else {
        static_assert(LineBytes % Level::streamingStoreBytes == 0, "streamed stores from a line start aligned");
        return StreamingStart<PixelBytes>(row, otherRow, width);
    }
}

// Where an I420 row pair's steps through the caches start on a line
// (WalkRow), or 0. Only 32-bit AVX-512 code asks: its steps, reloading what
// eight registers do not hold, are bound by loads and stores, of which a
// store across two lines takes two. With stores on lines, I420 -> RGB24 on
// 1080p frames 16 or 32 bytes past a line ran 1.08 times as fast (both
// builds in one process, sample by sample), I420 -> RGB555 no slower; the
// YUY2 rows ran 0.91-1.00 so (RGB24 the lowest) and walk from pixel 0, and
// the 64-bit steps measured no faster.
template <typename Level, int PixelBytes>
inline int CachedFrom(const std::uint8_t* row, const std::uint8_t* otherRow) {
    return Level::cachedStoresOnLines ? LineStart<PixelBytes>(row, otherRow) : 0;
}

template <typename Level, OutputLayout Output>
void Yuy2Row(const std::uint8_t* source, std::uint8_t* destination, int width) {
    constexpr int pixelBytes = PixelBytes(Output);
    if (RowBelow<Level>(width)) {
        const RowKernel<InputLayout::Yuy2, Output> below = KernelOf<InputLayout::Yuy2, Output>(Level::Below());
        below.run(source, destination, width);
        return;
    }
    const int streamFrom = StreamFrom<Level, pixelBytes>(destination, destination, width);
    if (streamFrom < 0) PrefetchRowStart(destination, pixelBytes * width);
    const typename Level::Constants k = Level::RowConstants();
    WalkRow<Level::stepPixels, pixelBytes>(width, streamFrom, [&](int x, auto stores) __attribute__((always_inline)) {
        if constexpr (Level::yuy2PrefetchBytes != 0) {
            for (int line = 0; line < 2 * Level::stepPixels; line += 64)
                __builtin_prefetch(source + 2 * x + Level::yuy2PrefetchBytes + line);
        }
        Level::template Yuy2Step<Output, decltype(stores)>(source + 2 * x, destination + pixelBytes * x, k);
    });
}

template <typename Level, OutputLayout Output>
void I420RowPair(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma, const std::uint8_t* cb,
                 const std::uint8_t* cr, std::uint8_t* upperRow, std::uint8_t* lowerRow, int width) {
    constexpr int pixelBytes = PixelBytes(Output);
    const RowKernel<InputLayout::I420, Output> below = KernelOf<InputLayout::I420, Output>(Level::Below());
    if (RowBelow<Level>(width)) {
        below.run(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow, width);
        return;
    }
    const int streamFrom = StreamFrom<Level, pixelBytes>(upperRow, lowerRow, width);
    const typename Level::Constants k = Level::RowConstants();
    if (streamFrom < 0) {
        PrefetchRowStart(upperRow, pixelBytes * width);
        PrefetchRowStart(lowerRow, pixelBytes * width);
        WalkRow<Level::stepPixels, pixelBytes>(width, streamFrom, [&](int x, auto stores)
                                                   __attribute__((always_inline)) {
            typedef decltype(stores) Stores;
            const typename Level::Chroma chroma = Level::template I420Chroma<Output>(cb + x / 2, cr + x / 2, k);
            Level::template I420RowStep<Output, Stores>(upperLuma + x, chroma, upperRow + pixelBytes * x, k);
            Level::template I420RowStep<Output, Stores>(lowerLuma + x, chroma, lowerRow + pixelBytes * x, k);
        }, CachedFrom<Level, pixelBytes>(upperRow, lowerRow));
        return;
    }
    // Streamed rows go one after the other, the chroma read again for the
    // second from the caches: two luma and two chroma streams in and two
    // streamed rows out at once measured some 0.7 of the speed of one row
    // at a time, for one stream in and one out fewer, out of cache. The
    // pair's ends, before its first whole line and after its last, go to
    // the level below together, as a row pair of their own: written by this
    // level's steps, a step or more wide and each row's apart, they held
    // 4K frames 16 or 32 bytes past a line to 0.67-0.91 of the speed of
    // frames on one natively (RGB555 0.67-0.69), each end line read before
    // it is written while the streamed stores wait behind it.
    const StreamedLines lines = WholeLines<Level::stepPixels, pixelBytes>(width, streamFrom);
    if (lines.from > 0) below.run(upperLuma, lowerLuma, cb, cr, upperRow, lowerRow, lines.from);
    for (int row = 0; row < 2; ++row) {
        const std::uint8_t* luma = row == 0 ? upperLuma : lowerLuma;
        std::uint8_t* out = row == 0 ? upperRow : lowerRow;
        for (int x = lines.from; x < lines.end; x += Level::stepPixels) {
            const typename Level::Chroma chroma = Level::template I420Chroma<Output>(cb + x / 2, cr + x / 2, k);
            Level::template I420RowStep<Output, StreamingStores>(luma + x, chroma, out + pixelBytes * x, k);
        }
    }
    const int end = lines.end;
    if (end < width)
        below.run(upperLuma + end, lowerLuma + end, cb + end / 2, cr + end / 2, upperRow + pixelBytes * end,
                  lowerRow + pixelBytes * end, width - end);
}

// Copies this large are frames of 4K class (3840x2160 YUY2 is 16 MiB),
// whose source and copy together outgrow the processor's last-level cache:
// they are written past the caches, which saves reading every destination
// line before overwriting it. 1080p frames (4 MiB) measured faster through
// the caches.
constexpr int StreamingCopyBytes = 8 << 20;

// The processor's string move. Where it has enhanced string moves (Intel's
// processors since before AVX2, AMD's since Zen) the processor moves whole
// lines: on frames in cache it measured as fast as glibc's memcpy, which
// takes it at these sizes too, and 1.0-1.3 times a loop of 64-byte
// registers.
inline void StringMove(const std::uint8_t* source, std::uint8_t* destination, int bytes) {
    std::size_t count = static_cast<std::size_t>(bytes);
    __asm__ volatile("rep movsb" : "+D"(destination), "+S"(source), "+c"(count) : : "memory");
}

// A copy of a 4K-class frame goes by steps of four registers past the
// caches from its first byte on a line, its ends through them, as rows
// do; a smaller one by the string move or at the level below.
template <typename Level>
void Copy(const std::uint8_t* source, std::uint8_t* destination, int bytes) {
    if (bytes < StreamingCopyBytes) {
        if constexpr (Level::stringMoveCopies) {
            StringMove(source, destination, bytes);
        } else {
            KernelOf<InputLayout::Yuy2, OutputLayout::Yuy2>(Level::Below()).run(source, destination, bytes);
        }
        return;
    }
    constexpr int alignment = Level::registerBytes;
    static_assert(LineBytes % alignment == 0, "copy steps from a line start aligned");
    const std::uintptr_t misaligned = reinterpret_cast<std::uintptr_t>(destination) % LineBytes;
    const int streamFrom = static_cast<int>((LineBytes - misaligned) % LineBytes);
    WalkRow<4 * alignment, 1>(bytes, streamFrom, [&](int x, auto stores) __attribute__((always_inline)) {
        typedef decltype(stores) Stores;
        const std::uint8_t* from = source + x;
        std::uint8_t* to = destination + x;
        const typename Level::Register a = Level::LoadRegister(from), b = Level::LoadRegister(from + alignment);
        const typename Level::Register c = Level::LoadRegister(from + 2 * alignment);
        const typename Level::Register d = Level::LoadRegister(from + 3 * alignment);
        Level::template PutRegister<Stores>(to, a);
        Level::template PutRegister<Stores>(to + alignment, b);
        Level::template PutRegister<Stores>(to + 2 * alignment, c);
        Level::template PutRegister<Stores>(to + 3 * alignment, d);
    });
}

// A level's kernel of each pair of layouts.
template <typename Level>
struct LevelRows {
    template <InputLayout Input, OutputLayout Output>
    static constexpr RowFn<Input, Output> Row() {
        if constexpr (Copies(Input, Output)) {
            return Copy<Level>;
        } else if constexpr (Input == InputLayout::Yuy2) {
            return Yuy2Row<Level, Output>;
        } else if constexpr (Input == InputLayout::I420) {
            return I420RowPair<Level, Output>;
        } else {
            static_assert(NoRowsFor<Input>, "a SIMD row template for this input layout");
        }
    }
};

}  // namespace
}  // namespace simd
}  // namespace zodazi
