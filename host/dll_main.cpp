#include "host/dll_main.h"

#include "host/adapter_probe.h"

// Attaching runs the adapter probe, whose outcome never fails the load.
// 32-bit callers need not keep the stack 16-byte aligned, which SSE spills
// assume.
extern "C" __attribute__((force_align_arg_pointer)) BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) zodazi::ProbeDisplayAdapters();
    return 1;
}
