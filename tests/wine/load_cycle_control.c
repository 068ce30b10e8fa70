/* The control for the load-cycle test: a plain C driver built with the same
 * toolchain, importing the same system DLLs and doing at attach and open what
 * zodazi does (the version check, the display-class enumeration outside NT,
 * one heap record per instance), so that what the platform itself keeps per
 * load shows in its figures too. Its instances refuse every format. */
#include <stdlib.h>
#include <windows.h>
#include <mmsystem.h>
#include <vfw.h>
#include <setupapi.h>
#include <devguid.h>

#define LIBRARY_ID ((DWORD_PTR)~(DWORD_PTR)0)

struct ControlInstance {
    DWORD handler;
};

static void ProbeDisplayClass(void) {
    OSVERSIONINFOA version;
    HDEVINFO devices;
    SP_DEVINFO_DATA device;
    DWORD index;
    ZeroMemory(&version, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) return;
    devices = SetupDiGetClassDevsA(&GUID_DEVCLASS_DISPLAY, NULL, NULL, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return;
    ZeroMemory(&device, sizeof(device));
    device.cbSize = sizeof(device);
    for (index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    }
    SetupDiDestroyDeviceInfoList(devices);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) ProbeDisplayClass();
    return TRUE;
}

__declspec(dllexport) LRESULT WINAPI DriverProc(DWORD_PTR id, HDRVR driver, UINT message, LPARAM lParam1,
                                                LPARAM lParam2) {
    switch (message) {
        case DRV_LOAD:
        case DRV_ENABLE:
        case DRV_DISABLE:
        case DRV_FREE:
            return 1;
        case DRV_OPEN: {
            ICOPEN* open = (ICOPEN*)lParam2;
            struct ControlInstance* instance;
            if (!open) return (LRESULT)LIBRARY_ID;
            instance = (struct ControlInstance*)malloc(sizeof(*instance));
            if (instance) instance->handler = open->fccHandler;
            open->dwError = instance ? ICERR_OK : ICERR_MEMORY;
            return (LRESULT)instance;
        }
        case DRV_CLOSE:
            if (id != LIBRARY_ID) free((void*)id);
            return 1;
        default:
            if (message >= ICM_USER) return ICERR_UNSUPPORTED;
            return DefDriverProc(id, driver, message, lParam1, lParam2);
    }
}
