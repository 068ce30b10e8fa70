// The display-adapter probe run once when the library attaches to a process.
#pragma once

#include <cstdint>

namespace zodazi {

// 1 when a listed display adapter is present on a platform outside the NT
// family: 16-bit BI_BITFIELDS output from YUY2 is then written as 5-5-5.
// Written only while the library attaches, read without a lock afterwards.
extern std::int32_t AdapterQuirkFlag;

}  // namespace zodazi
