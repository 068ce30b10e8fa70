// The copy with non-temporal stores that the limit of a conversion counts
// beside memcpy: out of cache it writes each destination line without
// reading it first, so it moves the same bytes faster than memcpy does.
// Built into the native benchmark and into both Windows timing programs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodazi_bench {

// `bytes` from `source` to `destination` (not overlapping): the lines of
// the destination past the caches, with 32-byte stores where the processor
// has AVX2 and 16-byte ones elsewhere, the unaligned ends through them.
void StreamedCopy(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes);

}  // namespace zodazi_bench
