// Native fakes of the last error, the version query and the enumeration of
// the display class's devices, scripted by the tests.
#include <cstring>

#include "platform/fakes.h"

namespace {

// One value per thread, as on the platform; ResetSystemFakes therefore clears only the calling
// thread's.
thread_local DWORD lastError = 0;

fakes::VersionScript versionScript;
int versionQueries = 0;

fakes::DeviceSetScript deviceScript;
fakes::DeviceSetCalls deviceCalls;
// The one set a class query hands out, and whether it is still open.
int openSet;
bool setOpen = false;
// The address serves only as a distinct non-null value; nothing is read through it.
const HDEVINFO SetHandle = &openSet;

// Counts the call as a misuse unless it names the open set.
bool NamesOpenSet(HDEVINFO set) {
    // The handle's value is the same after closing, so setOpen is what exposes use of a closed
    // set.
    if (set == SetHandle && setOpen) return true;
    ++deviceCalls.misuses;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

bool RecordFits(const SP_DEVINFO_DATA* device) {
    // The caller must set cbSize before the call; a null record counts as a misuse too.
    if (device && device->cbSize == sizeof(SP_DEVINFO_DATA)) return true;
    ++deviceCalls.misuses;
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return false;
}

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
    // Counted before the size check, so rejected queries are included.
    ++versionQueries;
    if (lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A failing query that still writes lets a test catch a caller that reads dwPlatformId without
    // checking the answer.
    if (versionScript.answer || versionScript.writesOnFailure)
        lpVersionInformation->dwPlatformId = versionScript.platformId;
    if (!versionScript.answer) SetLastError(ERROR_INVALID_DATA);
    return versionScript.answer;
}

HDEVINFO SetupDiGetClassDevsA(const GUID* ClassGuid, const CHAR* Enumerator, HWND hwndParent, DWORD Flags) {
    ++deviceCalls.classQueries;
    deviceCalls.classGuid = *ClassGuid;
    // Only the pointer is kept, whereas the GUID is copied, so the text can be read later only
    // while the caller's string lives.
    deviceCalls.enumerator = Enumerator;
    deviceCalls.parent = hwndParent;
    deviceCalls.flags = Flags;
    if (deviceScript.classQueryFails) {
        SetLastError(ERROR_INVALID_DATA);
        return INVALID_HANDLE_VALUE;
    }
    setOpen = true;
    // A second query while the set is open returns the same handle, and a single destroy then
    // closes it for both.
    return SetHandle;
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData) {
    // Recorded before the checks, so indices asked of a closed set appear here as well.
    deviceCalls.enumeratedIndices.push_back(MemberIndex);
    if (!NamesOpenSet(DeviceInfoSet) || !RecordFits(DeviceInfoData)) return 0;
    // An empty enumerationFailsAt equals no index. With three devices and a failure at 1, index 0
    // succeeds, 1 fails and 2 would succeed if asked; the scripted failure looks just like the end
    // of the list.
    if (MemberIndex >= deviceScript.devices.size() || deviceScript.enumerationFailsAt == MemberIndex) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    DeviceInfoData->ClassGuid = GUID_DEVCLASS_DISPLAY;
    // DevInst carries the index by which SetupDiGetDeviceRegistryPropertyA finds the device again,
    // so callers must pass the record on unchanged.
    DeviceInfoData->DevInst = MemberIndex;
    DeviceInfoData->Reserved = 0;
    return 1;
}

BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Property,
                                       DWORD* PropertyRegDataType, BYTE* PropertyBuffer, DWORD PropertyBufferSize,
                                       DWORD* RequiredSize) {
    if (!NamesOpenSet(DeviceInfoSet) || !RecordFits(DeviceInfoData)) return 0;
    // Recorded only after the handle and record checks, unlike enumerated indices, so those
    // misuses do not show up as reads.
    deviceCalls.reads.push_back({DeviceInfoData->DevInst, Property, PropertyBufferSize, PropertyRegDataType != nullptr,
                                 RequiredSize != nullptr});
    if (DeviceInfoData->DevInst >= deviceScript.devices.size()) {
        ++deviceCalls.misuses;
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return 0;
    }
    const fakes::FakeDevice& device = deviceScript.devices[DeviceInfoData->DevInst];
    if (Property != SPDRP_HARDWAREID || !device.hardwareIds) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    const std::string& list = *device.hardwareIds;
    const DWORD size = static_cast<DWORD>(list.size());
    // Set before the room check, so a failed read still tells the size needed: a 30-byte list and
    // a 20-byte buffer give 30 with ERROR_INSUFFICIENT_BUFFER.
    if (RequiredSize) *RequiredSize = size;
    if (size > PropertyBufferSize) {
        if (device.writesWhenTooLong) std::memcpy(PropertyBuffer, list.data(), PropertyBufferSize);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(PropertyBuffer, list.data(), size);
    if (PropertyRegDataType) *PropertyRegDataType = REG_MULTI_SZ;
    // Overrides the true size only after a successful copy; the bytes in the buffer stay those of
    // the list.
    if (RequiredSize && device.reportedSize) *RequiredSize = *device.reportedSize;
    return 1;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
    // Closing the set twice counts as a misuse and leaves `destroyed` at one.
    if (!NamesOpenSet(DeviceInfoSet)) return 0;
    setOpen = false;
    ++deviceCalls.destroyed;
    return 1;
}

namespace fakes {

void ScriptVersion(const VersionScript& script) { versionScript = script; }

int VersionQueries() { return versionQueries; }

void ScriptDeviceSet(const DeviceSetScript& script) { deviceScript = script; }

const DeviceSetCalls& DeviceSetCallsMade() { return deviceCalls; }

void ResetSystemFakes() {
    lastError = 0;
    versionScript = VersionScript{};
    versionQueries = 0;
    deviceScript = DeviceSetScript{};
    deviceCalls = DeviceSetCalls{};
    // A set that a test left open is closed here, so its old handle is a misuse until the next
    // class query.
    setOpen = false;
}

}  // namespace fakes
