// The library's one export: driver-level messages are answered here, the
// rest go to the instance the identifier names.
#include "driver/driver_proc.h"

#include "driver/decoder_instance.h"
#include "host/adapter_probe.h"
#include "kernels/kernel_table.h"

namespace {

// What DRV_OPEN answers for an open without an ICOPEN record; all ones of
// pointer width.
const DWORD_PTR LibraryIdentifier = ~static_cast<DWORD_PTR>(0);

// Every instance the platform opens walks the processor's best rows and
// follows the display-adapter probe, both settled when the library loaded.
zodazi::InstanceSettings LibrarySettings() {
    return {zodazi::DetectedCpuLevel(), zodazi::AdapterQuirkFlag != 0};
}

}  // namespace

// 32-bit callers need not keep the stack 16-byte aligned, which SSE spills
// assume.
extern "C" __attribute__((force_align_arg_pointer)) LRESULT WINAPI
DriverProc(DWORD_PTR dwDriverId, HDRVR hDriver, UINT uMsg, LPARAM lParam1, LPARAM lParam2) {
    switch (uMsg) {
        case DRV_LOAD:
        case DRV_ENABLE:
        case DRV_DISABLE:
        case DRV_FREE:
        case DRV_CONFIGURE:
        case DRV_INSTALL:
        case DRV_REMOVE:
            return 1;
        case DRV_QUERYCONFIGURE:
            return 0;
        case DRV_OPEN:
            if (lParam2 == 0) return static_cast<LRESULT>(LibraryIdentifier);
            return reinterpret_cast<LRESULT>(
                zodazi::DecoderInstance::Open(reinterpret_cast<ICOPEN*>(lParam2), LibrarySettings()));
        case DRV_CLOSE:
            if (dwDriverId == LibraryIdentifier) return 1;
            break;
        default:
            break;
    }
    if (dwDriverId == 0 || dwDriverId == LibraryIdentifier)
        return DefDriverProc(dwDriverId, hDriver, uMsg, lParam1, lParam2);
    return reinterpret_cast<zodazi::DecoderInstance*>(dwDriverId)->HandleMessage(dwDriverId, hDriver, uMsg, lParam1,
                                                                                lParam2);
}
