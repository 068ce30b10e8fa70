/*
 * Looks for the cache size in sysfs, then in sysconf, and falls back to a fixed figure, so the
 * result is never zero and callers can compute with it directly.
 */
#include "bench/cache_size.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace zodazi_bench {

namespace {

constexpr std::size_t TypicalCacheBytes = 32u << 20;

// sysfs writes sizes as "32768K"; glibc's sysconf misreports some
// processors' shared caches, so sysfs comes first.
std::size_t SysfsCacheBytes() {
    int bestLevel = 0;
    std::size_t bestBytes = 0;
    for (int index = 0; index < 8; ++index) {
        const std::string directory = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/";
        std::ifstream levelFile(directory + "level");
        std::ifstream sizeFile(directory + "size");
        int level = 0;
        std::size_t amount = 0;
        std::string unit;
        // An index the processor does not have has no files to open, so its reads fail and it is
        // skipped.
        if (!(levelFile >> level) || !(sizeFile >> amount)) continue;
        sizeFile >> unit;
        // "32768K" reads as 32768 and "K", giving 33,554,432 bytes. Without a suffix the amount is
        // taken as bytes.
        const std::size_t scale = unit == "K" ? 1u << 10 : unit == "M" ? 1u << 20 : unit == "G" ? 1u << 30 : 1;
        // Of several caches on one level, the first found is kept.
        if (level > bestLevel) {
            bestLevel = level;
            bestBytes = amount * scale;
        }
    }
    return bestBytes;
}

}  // namespace

std::size_t LastLevelCacheBytes() {
    const std::size_t fromSysfs = SysfsCacheBytes();
    if (fromSysfs > 0) return fromSysfs;
    const long fromSysconf = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (fromSysconf > 0) return static_cast<std::size_t>(fromSysconf);
    return TypicalCacheBytes;
}

}  // namespace zodazi_bench
