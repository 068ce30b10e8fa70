// The copies whose fastest, at each size, is a conversion's limit: the
// same bytes read and written with nothing computed. memcpy is the C
// runtime's (glibc's natively, msvcrt's under Wine, which moves frames in
// cache at some 0.75 of the string move's speed); the string move is what
// glibc's memcpy takes for frames in cache; the streamed copy writes each
// destination line without reading it first, which out of cache moves the
// same bytes some 1.4 times as fast as memcpy. Built into the native
// benchmark and into both Windows timing programs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodazi_bench {

// `bytes` from `source` to `destination` (not overlapping) by the
// processor's string move.
void StringMoveCopy(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes);

// The same, the lines of the destination past the caches, with 32-byte
// stores where the processor has AVX2 and 16-byte ones elsewhere, the
// unaligned ends through them.
void StreamedCopy(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes);

}  // namespace zodazi_bench
