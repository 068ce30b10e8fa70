#include "tests/wine/process_resources.h"

#include "platform/win_types.h"

namespace winetest {

namespace {

// The platform offers 64 slots plus 1024 expansion slots; room for all of
// them, kept out of the heaps being counted.
constexpr int MaxTlsIndexes = 2048;
DWORD tlsIndexes[MaxTlsIndexes];

// Takes every index left, then gives them all back: the count of those
// taken is what a library leaking one per load eats into.
long CountFreeTlsIndexes() {
    int taken = 0;
    while (taken < MaxTlsIndexes) {
        const DWORD index = TlsAlloc();
        if (index == TLS_OUT_OF_INDEXES) break;
        tlsIndexes[taken++] = index;
    }
    for (int i = 0; i < taken; ++i) TlsFree(tlsIndexes[i]);
    return taken;
}

constexpr DWORD MaxHeaps = 256;
HANDLE heaps[MaxHeaps];

std::int64_t BusyBytes(HANDLE heap) {
    std::int64_t busy = 0;
    if (!HeapLock(heap)) return 0;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    HeapUnlock(heap);
    return busy;
}

std::int64_t BusyHeapBytes() {
    const DWORD count = GetProcessHeaps(MaxHeaps, heaps);
    std::int64_t busy = 0;
    for (DWORD i = 0; i < count && i < MaxHeaps; ++i) busy += BusyBytes(heaps[i]);
    return busy;
}

// Wine 8 answers 0 to GetProcessHandleCount whatever is open, so the handle
// table is read instead: handle values are multiples of 4, handed out lowest
// first, and a long run of closed values means the end of the table.
long CountOpenHandles() {
    constexpr int EndOfTable = 4096;
    long open = 0;
    int closedRun = 0;
    for (ULONG_PTR value = 4; closedRun < EndOfTable; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++open;
            closedRun = 0;
        } else {
            ++closedRun;
        }
    }
    return open;
}

}  // namespace

ProcessResources MeasureProcessResources() {
    ProcessResources resources = {};
    resources.busyHeapBytes = BusyHeapBytes();
    resources.handles = CountOpenHandles();
    resources.freeTlsIndexes = CountFreeTlsIndexes();
    return resources;
}

}  // namespace winetest
