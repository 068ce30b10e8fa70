// The process's one lock: it serialises the conversions of the one kernel
// that keeps its working state in process-wide storage.
#pragma once

#include <atomic>

#include "platform/win_types.h"

namespace zodazi {

class ConversionLock {
public:
    ConversionLock() = default;
    ConversionLock(const ConversionLock&) = delete;
    ConversionLock& operator=(const ConversionLock&) = delete;
    // Deletes the critical section only if it was ever initialised.
    ~ConversionLock();

    // Initialises the critical section on first use, exactly once however
    // many threads arrive together, then enters it.
    void Acquire();
    void Release();

private:
    CRITICAL_SECTION section{};
    std::atomic<LONG> initialised{0};
    std::atomic<LONG> claimed{0};
};

// Holds the lock for one scope, released on every way out of it.
class ConversionLockGuard {
public:
    explicit ConversionLockGuard(ConversionLock* lock) : lock(lock) { lock->Acquire(); }
    ~ConversionLockGuard() { lock->Release(); }
    ConversionLockGuard(const ConversionLockGuard&) = delete;
    ConversionLockGuard& operator=(const ConversionLockGuard&) = delete;

private:
    ConversionLock* lock;
};

extern ConversionLock ProcessConversionLock;

}  // namespace zodazi
