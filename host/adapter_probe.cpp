#include "host/adapter_probe.h"

#include <algorithm>

#include "platform/device_classes.h"

namespace zodazi {

std::int32_t AdapterQuirkFlag = 0;

namespace {

constexpr char ListedHardwareId[] = "pci\\ven_1002&dev_475a";
constexpr DWORD PropertyBufferSize = 1024;

std::uint8_t LowerAscii(std::uint8_t byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte - 'A' + 'a') : byte;
}

// The present display devices, closed on every way out of the probe.
class DisplayDeviceSet {
public:
    DisplayDeviceSet() : set(SetupDiGetClassDevsA(&GUID_DEVCLASS_DISPLAY, nullptr, nullptr, DIGCF_PRESENT)) {}
    ~DisplayDeviceSet() {
        if (IsOpen()) SetupDiDestroyDeviceInfoList(set);
    }
    DisplayDeviceSet(const DisplayDeviceSet&) = delete;
    DisplayDeviceSet& operator=(const DisplayDeviceSet&) = delete;

    bool IsOpen() const { return set != INVALID_HANDLE_VALUE; }
    HDEVINFO Handle() const { return set; }

private:
    HDEVINFO set;
};

// A read that fails skips the device, whatever the reason: no list at all
// (ERROR_INVALID_DATA) or one longer than the buffer. The answer decides,
// not the last error, which a successful read leaves as an earlier call set
// it. Only the bytes the read reports having written are examined, and the
// buffer starts zeroed so that a short write shows no earlier device's text.
bool DeviceIsListed(HDEVINFO set, SP_DEVINFO_DATA* device) {
    std::uint8_t hardwareIds[PropertyBufferSize] = {};
    DWORD dataType = 0;
    DWORD written = 0;
    if (!SetupDiGetDeviceRegistryPropertyA(set, device, SPDRP_HARDWAREID, &dataType, hardwareIds, PropertyBufferSize,
                                           &written))
        return false;
    return IsListedAdapter(hardwareIds, std::min(written, PropertyBufferSize));
}

}  // namespace

bool IsListedAdapter(const std::uint8_t* hardwareIds, std::size_t length) {
    const std::uint8_t* entryEnd = std::find(hardwareIds, hardwareIds + length, 0);
    const char* wantedEnd = ListedHardwareId + sizeof(ListedHardwareId) - 1;
    return std::search(hardwareIds, entryEnd, ListedHardwareId, wantedEnd, [](std::uint8_t byte, char wanted) {
               return LowerAscii(byte) == static_cast<std::uint8_t>(wanted);
           }) != entryEnd;
}

bool IsNtPlatform() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    // A failed query may have written anything; it reads as outside NT.
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void ProbeDisplayAdapters() {
    AdapterQuirkFlag = 0;
    if (IsNtPlatform()) return;
    const DisplayDeviceSet devices;
    if (!devices.IsOpen()) return;
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices.Handle(), index, &device); ++index) {
        if (DeviceIsListed(devices.Handle(), &device)) {
            AdapterQuirkFlag = 1;
            return;
        }
    }
}

}  // namespace zodazi
