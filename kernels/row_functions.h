// The per-row steps that have one variant per instruction-set level; the
// kernel table holds a level's variants, and everything calls through it.
// Rows and copies of 4K-class frames may leave their stores unordered
// (streamed_stores.h).
#pragma once

#include <cstdint>
#include <type_traits>

#include "kernels/layouts.h"

namespace zodazi {

// One YUY2 row of `width` pixels (even, at least 2) into packed output of
// the bytes a pixel of its layout takes.
typedef void (*Yuy2RowFn)(const std::uint8_t* source, std::uint8_t* destination, int width);

// Two I420 rows of `width` pixels (even, at least 2) that share one chroma
// row of width / 2 samples in each of the Cb and Cr planes.
typedef void (*I420RowPairFn)(const std::uint8_t* upperLuma, const std::uint8_t* lowerLuma,
                              const std::uint8_t* cb, const std::uint8_t* cr,
                              std::uint8_t* upperRow, std::uint8_t* lowerRow, int width);

// `bytes` (at least 0) bytes from `source` to `destination` unchanged; the
// buffers do not overlap.
typedef void (*CopyFn)(const std::uint8_t* source, std::uint8_t* destination, int bytes);

// The shape of an input's rows: a layout without one does not build.
template <InputLayout Input>
struct InputRows;
template <>
struct InputRows<InputLayout::Yuy2> {
    typedef Yuy2RowFn Fn;
};
template <>
struct InputRows<InputLayout::I420> {
    typedef I420RowPairFn Fn;
};

// False for every layout: what a level's rows assert of an input layout they
// have no branch for, so that it does not build.
template <InputLayout Input>
inline constexpr bool NoRowsFor = false;

// False for every layout: what a level's step asserts of an output layout
// it has no store for, so that the error names that step.
template <OutputLayout Output>
inline constexpr bool NoStoreFor = false;

// The function a row kernel from `Input` into `Output` is.
template <InputLayout Input, OutputLayout Output>
using RowFn = typename std::conditional<Copies(Input, Output), CopyFn, typename InputRows<Input>::Fn>::type;

}  // namespace zodazi
