// What the native fakes of the platform's calls record, and how tests script
// their answers.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace fakes {

struct DriverCall {
    DWORD_PTR driverId;
    HDRVR driver;
    UINT message;
    LPARAM lParam1;
    LPARAM lParam2;
};

// Every call that reached DefDriverProc, oldest first.
std::vector<DriverCall>& DefDriverProcCalls();
// What DefDriverProc answers.
void SetDefDriverProcAnswer(LRESULT answer);

// Calls made to the critical-section functions since the last reset.
struct CriticalSectionCounts {
    int initialised;
    int deleted;
    int entered;
    int left;
};
CriticalSectionCounts CriticalSectionCalls();
// How long InitializeCriticalSection takes, to widen the window in which a
// second thread could slip past a one-time initialisation.
void SetCriticalSectionInitDelay(std::chrono::microseconds delay);
// Calls to SwitchToThread since the last reset.
int ThreadYields();

// Resets the DefDriverProc, critical-section and yield fakes.
void ResetDriverFakes();

// While set, every HeapAlloc fails, as when no memory is left.
void FailAllocations(bool fail);
// Blocks HeapAlloc handed out and HeapFree did not take back.
int LiveAllocations();

// GetVersionExA, given a record whose size field is right, fills
// dwPlatformId with platformId and answers answer; a failing query still
// writes the field when writesOnFailure is set. A record of another size
// fails, as on the platform.
struct VersionScript {
    BOOL answer = 1;
    DWORD platformId = VER_PLATFORM_WIN32_NT;
    bool writesOnFailure = false;
};
void ScriptVersion(const VersionScript& script);
int VersionQueries();

// One present device of the display class. Its hardware-ID property behaves
// as the platform's: a read into a buffer too small for it fails with
// ERROR_INSUFFICIENT_BUFFER and writes nothing; a device without the property
// fails with ERROR_INVALID_DATA; a successful read leaves the last error as it
// was, as Wine does.
struct FakeDevice {
    // The property's bytes, terminators included; none: the device has no list.
    std::optional<std::string> hardwareIds;
    // Misbehaviours the probe must survive: a read that fails for want of
    // room writes what fits anyway; a successful read reports a size other
    // than the bytes it wrote.
    bool writesWhenTooLong = false;
    std::optional<DWORD> reportedSize;
};

struct DeviceSetScript {
    bool classQueryFails = false;
    std::vector<FakeDevice> devices;
    // An index at which enumeration fails although there is a device.
    std::optional<DWORD> enumerationFailsAt;
};
void ScriptDeviceSet(const DeviceSetScript& script);

struct PropertyRead {
    DWORD device;
    DWORD property;
    DWORD bufferSize;
    bool dataTypeGiven;
    bool requiredSizeGiven;
};

struct DeviceSetCalls {
    int classQueries = 0;
    // The arguments of the last class query.
    GUID classGuid{};
    const CHAR* enumerator = nullptr;
    HWND parent = nullptr;
    DWORD flags = 0;
    // Every index enumeration was asked for, in order.
    std::vector<DWORD> enumeratedIndices;
    std::vector<PropertyRead> reads;
    // Closings of the set the class query opened.
    int destroyed = 0;
    // Calls naming a set that is not open, or a device record of the wrong size.
    int misuses = 0;
};
const DeviceSetCalls& DeviceSetCallsMade();

// Resets the version, device-set and last-error fakes.
void ResetSystemFakes();

}  // namespace fakes
