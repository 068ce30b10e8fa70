// The display-adapter probe against scripted version and device-setup fakes,
// the matching rule on its own, and the entry point that runs the probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/adapter_probe.h"
#include "host/dll_main.h"
#include "platform/fakes.h"

namespace {

using fakes::FakeDevice;

// With a successful version query, this platform id sends the probe on to the devices.
constexpr DWORD NotNt = VER_PLATFORM_WIN32_WINDOWS;
// The buffer size the probe must pass with every property read. The cases for lists that just fit
// or are too long are built around it, so it has to follow the probe's own size.
constexpr std::size_t PropertyBufferSize = 1024;

// A REG_MULTI_SZ: each entry ends with a zero byte, the list with one more.
std::string MultiSz(std::initializer_list<std::string> entries) {
    // An empty list becomes a single zero byte, and one entry ends in two.
    std::string list;
    for (const std::string& entry : entries) list += entry + '\0';
    return list + '\0';
}

// The rule needs only the first 21 characters, up to the end of DEV_475A. The subsystem and
// revision behind them show that a longer ID still matches.
const std::string ListedId = "PCI\\VEN_1002&DEV_475A&SUBSYS_00000000&REV_00";
const std::string WineAdapterId = "PCI\\VEN_0000&DEV_0000&SUBSYS_00000000&REV_00";

FakeDevice Device(const std::string& hardwareIds) { return FakeDevice{hardwareIds, false, std::nullopt}; }
// No hardware ID property at all, which differs from a property holding an empty list.
FakeDevice WithoutList() { return FakeDevice{std::nullopt, false, std::nullopt}; }

// Clears the scripted fakes and the global flag around each test, since the probe leaves its
// result in that flag. Tests that loop over cases call Reset themselves, so that call counts start
// from zero for each case.
class AdapterProbe : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        fakes::ResetSystemFakes();
        zodazi::AdapterQuirkFlag = 0;
    }

    // Scripts a version query that succeeds with the given platform, together with a device set
    // whose class query works. A test that needs another version result scripts it again
    // afterwards.
    static void ScriptDevices(DWORD platformId, std::vector<FakeDevice> devices) {
        fakes::ScriptVersion({1, platformId, false});
        fakes::DeviceSetScript script;
        script.devices = std::move(devices);
        fakes::ScriptDeviceSet(script);
    }
};

TEST(ListedAdapterRule, ExaminesTheFirstEntryOnly) {
    struct Case {
        const char* what;
        std::string list;
        bool listed;
    };
    // The rule ignores letter case and finds the ID anywhere in the first entry, but stops at the
    // first zero byte or at the given length. The split case passes its length of 22 explicitly,
    // because a string built from the literal alone would end at the embedded zero.
    const Case cases[] = {
        {"upper case, then subsystem and revision", MultiSz({ListedId}), true},
        {"lower case, nothing after", MultiSz({"pci\\ven_1002&dev_475a"}), true},
        {"mixed case", MultiSz({"Pci\\Ven_1002&dEv_475a&REV_01"}), true},
        {"inside a longer first entry", MultiSz({"ROOT\\PCI\\VEN_1002&DEV_475A"}), true},
        {"last digit differs", MultiSz({"PCI\\VEN_1002&DEV_475B&SUBSYS_00000000"}), false},
        {"vendor differs", MultiSz({"PCI\\VEN_1003&DEV_475A"}), false},
        {"cut short", MultiSz({"PCI\\VEN_1002&DEV_475"}), false},
        {"slash for backslash", MultiSz({"PCI/VEN_1002&DEV_475A"}), false},
        {"only in the second entry", MultiSz({WineAdapterId, ListedId}), false},
        {"split by a zero", std::string("PCI\\VEN_1002\0&DEV_475A", 22), false},
        {"empty list", MultiSz({}), false},
        {"no terminators", "PCI\\VEN_1002&DEV_475A", true},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.list.data());
        EXPECT_EQ(zodazi::IsListedAdapter(bytes, c.list.size()), c.listed) << c.what;
    }
}

TEST(ListedAdapterRule, ReadsNothingPastTheLength) {
    // Exactly as many bytes as given, in a buffer of that size, so that a read
    // past the end shows under the address sanitizer.
    const std::string text = "PCI\\VEN_1002&DEV_475A";
    // Each prefix from 0 to 20 bytes must be refused, and only the full 21 match. At length 0 the
    // vector's data() may be null.
    for (std::size_t length = 0; length <= text.size(); ++length) {
        std::vector<std::uint8_t> bytes(text.begin(), text.begin() + length);
        EXPECT_EQ(zodazi::IsListedAdapter(bytes.data(), length), length == text.size()) << length;
    }
}

TEST_F(AdapterProbe, VersionQueryDecidesNt) {
    struct Case {
        const char* what;
        fakes::VersionScript script;
        bool nt;
    };
    // Each script holds the query's result, the platform id, and whether a failed query still
    // writes that id. The last two cases show that the result decides, whatever is left in the
    // field.
    const Case cases[] = {
        {"NT", {1, VER_PLATFORM_WIN32_NT, false}, true},
        {"Windows 9x", {1, VER_PLATFORM_WIN32_WINDOWS, false}, false},
        {"failed query, field untouched", {0, VER_PLATFORM_WIN32_NT, false}, false},
        {"failed query that wrote NT anyway", {0, VER_PLATFORM_WIN32_NT, true}, false},
    };
    for (const Case& c : cases) {
        Reset();
        fakes::ScriptVersion(c.script);
        EXPECT_EQ(zodazi::IsNtPlatform(), c.nt) << c.what;
        EXPECT_EQ(fakes::VersionQueries(), 1) << c.what;
    }
}

TEST_F(AdapterProbe, NtPlatformMakesNoDeviceCall) {
    ScriptDevices(VER_PLATFORM_WIN32_NT, {Device(MultiSz({ListedId}))});
    // Starting from 1 shows that the probe clears the flag even when it leaves before looking at
    // devices.
    zodazi::AdapterQuirkFlag = 1;
    zodazi::ProbeDisplayAdapters();
    EXPECT_EQ(zodazi::AdapterQuirkFlag, 0);
    EXPECT_EQ(fakes::DeviceSetCallsMade().classQueries, 0);
    EXPECT_TRUE(fakes::DeviceSetCallsMade().enumeratedIndices.empty());
}

TEST_F(AdapterProbe, FailedVersionQueryStillSearches) {
    ScriptDevices(NotNt, {Device(MultiSz({ListedId}))});
    // Replaces the version script set by ScriptDevices. The failed query writes the NT id, so the
    // flag becomes 1 only if the probe goes by the query's result.
    fakes::ScriptVersion({0, VER_PLATFORM_WIN32_NT, true});
    zodazi::ProbeDisplayAdapters();
    EXPECT_EQ(zodazi::AdapterQuirkFlag, 1);
}

TEST_F(AdapterProbe, QueriesPresentDisplayDevices) {
    ScriptDevices(NotNt, {});
    zodazi::ProbeDisplayAdapters();
    const fakes::DeviceSetCalls& calls = fakes::DeviceSetCallsMade();
    ASSERT_EQ(calls.classQueries, 1);
    EXPECT_EQ(std::memcmp(&calls.classGuid, &GUID_DEVCLASS_DISPLAY, sizeof(GUID)), 0);
    EXPECT_EQ(calls.enumerator, nullptr);
    EXPECT_EQ(calls.parent, nullptr);
    EXPECT_EQ(calls.flags, DIGCF_PRESENT);
    // An empty set is still a set that was opened, so it has to be closed.
    EXPECT_EQ(calls.destroyed, 1);
}

TEST_F(AdapterProbe, FailedClassQueryEndsTheProbe) {
    fakes::ScriptVersion({1, NotNt, false});
    fakes::DeviceSetScript script;
    script.classQueryFails = true;
    // A listed device is scripted too, so a probe that went on after the failure would set the
    // flag.
    script.devices = {Device(MultiSz({ListedId}))};
    fakes::ScriptDeviceSet(script);
    zodazi::AdapterQuirkFlag = 1;
    zodazi::ProbeDisplayAdapters();
    const fakes::DeviceSetCalls& calls = fakes::DeviceSetCallsMade();
    EXPECT_EQ(zodazi::AdapterQuirkFlag, 0);
    EXPECT_TRUE(calls.enumeratedIndices.empty());
    EXPECT_TRUE(calls.reads.empty());
    // The failed query gave no set, so there is nothing to close.
    EXPECT_EQ(calls.destroyed, 0);
    EXPECT_EQ(calls.misuses, 0);
}

// Every case runs outside NT. Whatever the devices, the set is closed exactly
// once, every read asks for the hardware IDs into the whole buffer, and the
// search stops at the first match.
TEST_F(AdapterProbe, SearchesTheDevicesInOrder) {
    // The ID stands at the very start, but 44 + 1024 characters do not fit the buffer. A match
    // could only come from using the data of a failed read.
    const std::string longMatching = ListedId + std::string(PropertyBufferSize, 'x');
    FakeDevice failedButWritten = Device(MultiSz({longMatching}));
    failedButWritten.writesWhenTooLong = true;
    // Writes four bytes but reports 1024. Placed after failedButWritten, whose ID starts with the
    // same four bytes, it would match if leftovers of the earlier read were still in the buffer.
    FakeDevice shortWriteLongReport = Device("PCI\\");
    shortWriteLongReport.reportedSize = PropertyBufferSize;
    // Writes all 21 characters of the ID but reports 20, so the final A lies outside the list and
    // the device must not match.
    FakeDevice longWriteShortReport = Device(MultiSz({"PCI\\VEN_1002&DEV_475A"}));
    longWriteShortReport.reportedSize = 20;

    struct Case {
        const char* what;
        std::vector<FakeDevice> devices;
        std::int32_t flag;
        // Counts the closing call that finds no further device. Without a match n devices take n +
        // 1 calls, while a match at index i ends the search after i + 1.
        std::size_t enumerations;
    };
    const std::vector<Case> cases = {
        {"no devices", {}, 0, 1},
        {"only the platform's adapter", {Device(MultiSz({WineAdapterId}))}, 0, 2},
        {"listed adapter first", {Device(MultiSz({ListedId})), Device(MultiSz({WineAdapterId}))}, 1, 1},
        {"listed adapter second, search stops there",
         {Device(MultiSz({WineAdapterId})), Device(MultiSz({ListedId})), Device(MultiSz({WineAdapterId}))},
         1,
         2},
        {"listed ID only in a later entry", {Device(MultiSz({WineAdapterId, ListedId}))}, 0, 2},
        {"device without a list before the listed one", {WithoutList(), Device(MultiSz({ListedId}))}, 1, 2},
        {"list longer than the buffer is skipped", {Device(MultiSz({longMatching}))}, 0, 2},
        {"list longer than the buffer, then the listed one",
         {Device(MultiSz({longMatching})), Device(MultiSz({ListedId}))},
         1,
         2},
        {"list filling the buffer exactly, no terminators",
         {Device(std::string(PropertyBufferSize - 21, 'x') + "PCI\\VEN_1002&DEV_475A")},
         1,
         1},
        {"list filling the buffer exactly, no terminators, not listed",
         {Device(std::string(PropertyBufferSize, 'x'))},
         0,
         2},
        {"list without terminators", {Device("PCI\\VEN_1002&DEV_475A")}, 1, 1},
        {"failed read that wrote the listed ID, then a short list", {failedButWritten, shortWriteLongReport}, 0, 3},
        {"bytes past the reported size are not read", {longWriteShortReport}, 0, 2},
    };
    for (const Case& c : cases) {
        Reset();
        ScriptDevices(NotNt, c.devices);
        // Left over from earlier calls: a successful read does not clear it.
        SetLastError(ERROR_INVALID_DATA);
        zodazi::ProbeDisplayAdapters();
        const fakes::DeviceSetCalls& calls = fakes::DeviceSetCallsMade();
        EXPECT_EQ(zodazi::AdapterQuirkFlag, c.flag) << c.what;
        EXPECT_EQ(calls.destroyed, 1) << c.what;
        EXPECT_EQ(calls.misuses, 0) << c.what;
        // The size is asserted, not just expected, so a wrong count ends the test here.
        ASSERT_EQ(calls.enumeratedIndices.size(), c.enumerations) << c.what;
        for (std::size_t i = 0; i < calls.enumeratedIndices.size(); ++i)
            EXPECT_EQ(calls.enumeratedIndices[i], i) << c.what;
        // The closing enumeration reads nothing. One unlisted device gives min(2, 1) = 1 read, and
        // a listed one ahead of another gives min(1, 2) = 1. A device without a list still counts
        // as a read.
        ASSERT_EQ(calls.reads.size(), std::min(c.enumerations, c.devices.size())) << c.what;
        for (std::size_t i = 0; i < calls.reads.size(); ++i) {
            const fakes::PropertyRead& read = calls.reads[i];
            EXPECT_EQ(read.device, i) << c.what;
            EXPECT_EQ(read.property, SPDRP_HARDWAREID) << c.what;
            EXPECT_EQ(read.bufferSize, PropertyBufferSize) << c.what;
            EXPECT_TRUE(read.dataTypeGiven && read.requiredSizeGiven) << c.what;
        }
    }
}

TEST_F(AdapterProbe, FailedEnumerationEndsTheSearch) {
    for (const DWORD failsAt : {0u, 1u}) {
        Reset();
        fakes::ScriptVersion({1, NotNt, false});
        fakes::DeviceSetScript script;
        // The listed device comes second, so a failure at index 0 or 1 keeps the search from
        // reaching it.
        script.devices = {Device(MultiSz({WineAdapterId})), Device(MultiSz({ListedId}))};
        script.enumerationFailsAt = failsAt;
        fakes::ScriptDeviceSet(script);
        zodazi::ProbeDisplayAdapters();
        const fakes::DeviceSetCalls& calls = fakes::DeviceSetCallsMade();
        EXPECT_EQ(zodazi::AdapterQuirkFlag, 0) << failsAt;
        // The failing call is counted but brings no read: failing at 1 gives two enumerations and
        // one read. The set is closed all the same.
        EXPECT_EQ(calls.enumeratedIndices.size(), failsAt + 1) << failsAt;
        EXPECT_EQ(calls.reads.size(), failsAt) << failsAt;
        EXPECT_EQ(calls.destroyed, 1) << failsAt;
        EXPECT_EQ(calls.misuses, 0) << failsAt;
    }
}

TEST_F(AdapterProbe, OnlyProcessAttachProbes) {
    const DWORD reasons[] = {DLL_PROCESS_DETACH, DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH};
    for (const std::int32_t before : {0, 1}) {
        for (const DWORD reason : reasons) {
            Reset();
            // The devices are chosen so that a probe would turn the flag to the opposite of
            // before. An unchanged flag therefore proves that no probe ran, and 1 - before that
            // one did.
            ScriptDevices(NotNt, {Device(MultiSz({before ? WineAdapterId : ListedId}))});
            zodazi::AdapterQuirkFlag = before;
            EXPECT_EQ(DllMain(nullptr, reason, nullptr), 1) << reason;
            const bool attach = reason == DLL_PROCESS_ATTACH;
            EXPECT_EQ(zodazi::AdapterQuirkFlag, attach ? 1 - before : before) << reason;
            EXPECT_EQ(fakes::VersionQueries(), attach ? 1 : 0) << reason;
            EXPECT_EQ(fakes::DeviceSetCallsMade().classQueries, attach ? 1 : 0) << reason;
        }
    }
}

TEST_F(AdapterProbe, AttachSucceedsWhenEverythingFails) {
    fakes::ScriptVersion({0, 0, false});
    fakes::DeviceSetScript script;
    script.classQueryFails = true;
    fakes::ScriptDeviceSet(script);
    // Windows fails the load of a DLL whose entry point returns 0 on process attach, so a failed
    // probe must still answer 1 and leave the flag clear.
    EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr), 1);
    EXPECT_EQ(zodazi::AdapterQuirkFlag, 0);
}

}  // namespace
