#include "host/conversion_lock.h"

#include <thread>

namespace zodazi {

ConversionLock ProcessConversionLock;

ConversionLock::~ConversionLock() {
    if (initialised.load(std::memory_order_acquire) != 0) DeleteCriticalSection(&section);
}

void ConversionLock::Acquire() {
    if (initialised.load(std::memory_order_acquire) == 0) {
        if (claimed.exchange(1, std::memory_order_acq_rel) == 0) {
            InitializeCriticalSection(&section);
            initialised.store(1, std::memory_order_release);
        } else {
            // Another thread is initialising; nobody may enter before it is done.
            while (initialised.load(std::memory_order_acquire) == 0) std::this_thread::yield();
        }
    }
    EnterCriticalSection(&section);
}

void ConversionLock::Release() { LeaveCriticalSection(&section); }

}  // namespace zodazi
