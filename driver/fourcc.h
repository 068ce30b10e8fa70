#pragma once

#include <cstdint>

namespace zodazi {

// FOURCCs as 32-bit little-endian integers, compared exactly.
constexpr std::uint32_t FourccYuy2 = 0x32595559;
constexpr std::uint32_t FourccI420 = 0x30323449;

}  // namespace zodazi
