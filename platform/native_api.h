// The native build's stand-in for the platform: the records, the constants
// and the few calls the library makes, the calls being fakes that tests script.
#pragma once

#include "platform/native_records.h"

using namespace zodazi_native;

#define WINAPI
#define CALLBACK
#define APIENTRY

#define PLATFORM_CONSTANT(type, name, value) constexpr type name = value;
#define PLATFORM_HANDLE(name, value) const HANDLE name = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(value));
#include "platform/native_constants.def"
#undef PLATFORM_HANDLE
#undef PLATFORM_CONSTANT

// Natively a critical section is a recursive mutex that the fakes create.
struct CRITICAL_SECTION {
    void* mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

// Gives the rest of the time slice to another ready thread.
BOOL SwitchToThread();

// The process's heap; natively the C runtime's, failing when tests ask.
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
BOOL HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);

LRESULT DefDriverProc(DWORD_PTR dwDriverIdentifier, HDRVR hdrvr, UINT uMsg, LPARAM lParam1, LPARAM lParam2);

// The calling thread's last error, as the platform keeps it.
DWORD GetLastError();
void SetLastError(DWORD code);

BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);

HDEVINFO SetupDiGetClassDevsA(const GUID* ClassGuid, const CHAR* Enumerator, HWND hwndParent, DWORD Flags);
BOOL SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData);
BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Property,
                                       DWORD* PropertyRegDataType, BYTE* PropertyBuffer, DWORD PropertyBufferSize,
                                       DWORD* RequiredSize);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet);
