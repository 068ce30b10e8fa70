// Native fakes of the process heap: the C runtime's allocator, made to fail
// on request, counting what is still allocated.
#include <atomic>
#include <cstdlib>

#include "platform/fakes.h"

namespace {

int processHeap;
std::atomic<bool> failing{false};
std::atomic<int> live{0};

}  // namespace

HANDLE GetProcessHeap() { return &processHeap; }

LPVOID HeapAlloc(HANDLE hHeap, DWORD, SIZE_T dwBytes) {
    if (hHeap != &processHeap || failing.load()) return nullptr;
    void* memory = std::malloc(dwBytes);
    if (memory) ++live;
    return memory;
}

BOOL HeapFree(HANDLE hHeap, DWORD, LPVOID lpMem) {
    if (hHeap != &processHeap) return 0;
    if (lpMem) --live;
    std::free(lpMem);
    return 1;
}

namespace fakes {

void FailAllocations(bool fail) { failing = fail; }

int LiveAllocations() { return live.load(); }

}  // namespace fakes
