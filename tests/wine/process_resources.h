// What a process holds of the resources a library could leave behind on
// every load: TLS indexes, handles and busy heap bytes.
#pragma once

#include <cstdint>

namespace winetest {

struct ProcessResources {
    // TLS indexes a caller could still allocate.
    long freeTlsIndexes;
    long handles;
    // Busy bytes summed over every heap of the process: Wine's C runtime
    // allocates from a heap of its own, not from the process heap.
    std::int64_t busyHeapBytes;
};

// Allocates nothing from any heap while it measures, so that it can be
// called between cycles without disturbing what it counts.
ProcessResources MeasureProcessResources();

}  // namespace winetest
