#include "host/conversion_lock.h"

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
            // The platform's yield, which gives way even to a lower-priority
            // initialiser: the C++ runtime's compiles to nothing under the
            // win32 thread model, and the DLL links no C++ runtime anyway.
            while (initialised.load(std::memory_order_acquire) == 0) SwitchToThread();
        }
    }
    EnterCriticalSection(&section);
}

void ConversionLock::Release() { LeaveCriticalSection(&section); }

}  // namespace zodazi
