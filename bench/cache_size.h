// The size of the processor's last-level cache, which decides whether a
// frame size is timed on data in cache or on data that is not.
#pragma once

#include <cstddef>

namespace zodazi_bench {

// From sysfs (the largest cache level of the first processor), else from
// sysconf, else a typical 32 MB when the system says nothing.
std::size_t LastLevelCacheBytes();

}  // namespace zodazi_bench
