// What an install replaces and an uninstall gives back, against a registry
// view of the test's own that can refuse any change: machines as users have
// them (another vendor's decoders registered, nothing registered, zodazi
// already there), every change refused in turn, and what the installers and
// the check program are told.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "setup/replaced_decoders.h"

namespace {

using setup::RegistryValue;

constexpr long AccessDenied = 5;
const std::u16string Description = u"Quarn YUV Decoder";

class FakeRegistry : public setup::RegistryView {
public:
    using Values = std::map<std::u16string, RegistryValue>;
    std::map<std::u16string, Values> keys;
    // The change (counted from 0) that is refused, and every one after it.
    int refuseFrom = -1;

    long Read(const std::u16string& key, const std::u16string& name,
              std::optional<RegistryValue>& value) const override {
        value.reset();
        const auto found = keys.find(key);
        if (found == keys.end()) return 0;
        const auto entry = found->second.find(name);
        if (entry != found->second.end()) value = entry->second;
        return 0;
    }
    bool KeyExists(const std::u16string& key) const override { return keys.count(key) != 0; }
    long CreateKey(const std::u16string& key) override {
        if (Refused()) return AccessDenied;
        // Its parents with it, as the registry makes them.
        for (std::size_t end = key.find(u'\\'); end != std::u16string::npos; end = key.find(u'\\', end + 1))
            keys[key.substr(0, end)];
        keys[key];
        return 0;
    }
    long Write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) override {
        if (const long status = CreateKey(key)) return status;
        keys[key][name] = value;
        return 0;
    }
    long Delete(const std::u16string& key, const std::u16string& name) override {
        if (Refused()) return AccessDenied;
        if (keys.count(key)) keys[key].erase(name);
        return 0;
    }
    long DeleteKey(const std::u16string& key) override {
        if (Refused()) return AccessDenied;
        for (const auto& other : keys)
            if (other.first.size() > key.size() && other.first.compare(0, key.size() + 1, key + u"\\") == 0)
                return AccessDenied;
        keys.erase(key);
        return 0;
    }

private:
    int changes_ = 0;
    bool Refused() { return refuseFrom >= 0 && changes_++ >= refuseFrom; }
};

}  // namespace

namespace setup {
// Readable in a failure: the type and the text.
void PrintTo(const RegistryValue& value, std::ostream* out) {
    const std::optional<std::u16string> text = TextOf(value);
    *out << "type " << value.type << " \"" << (text ? Printable(*text) : "?") << "\"";
}
}  // namespace setup

namespace {

RegistryValue Text(const std::u16string& text) { return setup::StringValue(text); }
RegistryValue ExpandText(const std::u16string& text) { return {setup::TypeExpandString, Text(text).data}; }

// A machine as Windows leaves it: decoders of its own for both inputs, one
// of them an expandable string, and values of other drivers around them.
FakeRegistry VendorMachine() {
    FakeRegistry registry;
    registry.Write(setup::Drivers32Key, u"vidc.YUY2", Text(u"msyuv.dll"));
    registry.Write(setup::Drivers32Key, u"vidc.I420", ExpandText(u"iyuv_32.dll"));
    registry.Write(setup::Drivers32Key, u"vidc.cvid", Text(u"iccvid.dll"));
    registry.Write(setup::DriversDescKey, u"msyuv.dll", Text(u"Microsoft YUV"));
    registry.Write(setup::DriversDescKey, u"iyuv_32.dll", Text(u"Intel IYUV codec"));
    registry.Write(setup::DriversDescKey, u"iccvid.dll", Text(u"Cinepak Codec"));
    return registry;
}

FakeRegistry EmptyMachine() {
    FakeRegistry registry;
    registry.Write(setup::Drivers32Key, u"vidc.cvid", Text(u"iccvid.dll"));
    registry.Write(setup::DriversDescKey, u"iccvid.dll", Text(u"Cinepak Codec"));
    return registry;
}

std::optional<RegistryValue> Value(const FakeRegistry& registry, const std::u16string& key,
                                   const std::u16string& name) {
    std::optional<RegistryValue> value;
    registry.Read(key, name, value);
    return value;
}

bool Install(FakeRegistry& registry, std::vector<std::string>* report = nullptr) {
    std::vector<std::string> lines;
    return setup::Install(registry, "64-bit programs", Description, report ? *report : lines);
}

bool Uninstall(FakeRegistry& registry, std::vector<std::string>* report = nullptr) {
    std::vector<std::string> lines;
    return setup::Uninstall(registry, "64-bit programs", report ? *report : lines);
}

void ExpectInstalled(const FakeRegistry& registry) {
    EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.YUY2"), Text(u"zodazi.dll"));
    EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.I420"), Text(u"zodazi.dll"));
    EXPECT_EQ(Value(registry, setup::DriversDescKey, u"zodazi.dll"), Text(Description));
}

// The ways users get zodazi on and off a machine: each ends with the
// registry exactly as the case says.
struct Journey {
    const char* name;
    FakeRegistry (*machine)();
    // Between the installs and the uninstall: what another program does.
    void (*meanwhile)(FakeRegistry&);
    int installs;
    // The expected machine, from the one before any install.
    void (*expected)(FakeRegistry&);
};

void Nothing(FakeRegistry&) {}
void OtherTakesI420(FakeRegistry& registry) {
    registry.keys[setup::Drivers32Key][u"vidc.I420"] = Text(u"other.dll");
    registry.keys[setup::DriversDescKey][u"other.dll"] = Text(u"Other Decoder");
}
void VendorDescriptionRemoved(FakeRegistry& registry) { registry.keys[setup::DriversDescKey].erase(u"msyuv.dll"); }

const Journey Journeys[] = {
    {"installed once over the vendor's decoders", VendorMachine, Nothing, 1, Nothing},
    {"installed again over itself", VendorMachine, Nothing, 3, Nothing},
    {"another driver takes I420 after the install", VendorMachine, OtherTakesI420, 1, OtherTakesI420},
    {"the vendor's codec-list entry is removed meanwhile", VendorMachine, VendorDescriptionRemoved, 2, Nothing},
    {"a machine with nothing registered", EmptyMachine, Nothing, 2, Nothing},
};

TEST(SetupRules, EveryJourneyEndsWithTheMachineAsItWas) {
    for (const Journey& journey : Journeys) {
        SCOPED_TRACE(journey.name);
        FakeRegistry registry = journey.machine();
        FakeRegistry expected = journey.machine();
        journey.expected(expected);
        for (int i = 0; i < journey.installs; ++i) ASSERT_TRUE(Install(registry));
        ExpectInstalled(registry);
        journey.meanwhile(registry);
        ASSERT_TRUE(Uninstall(registry));
        EXPECT_EQ(registry.keys, expected.keys);
    }
}

// An install over a zodazi that nothing recorded (an older release, a
// program's own ICInstall) does not take zodazi for the decoder it replaces.
TEST(SetupRules, ZodaziIsNeverRecordedAsTheReplacedDecoder) {
    FakeRegistry registry = VendorMachine();
    registry.keys[setup::Drivers32Key][u"vidc.YUY2"] = Text(u"ZODAZI.DLL");
    ASSERT_TRUE(Install(registry));
    const std::vector<setup::InputRegistration> registrations = setup::Registrations(registry);
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_TRUE(registrations[0].zodazi);
    EXPECT_FALSE(registrations[0].replaced.has_value());
    ASSERT_TRUE(Uninstall(registry));
    EXPECT_FALSE(Value(registry, setup::Drivers32Key, u"vidc.YUY2").has_value());
    EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.I420"), ExpandText(u"iyuv_32.dll"));
}

// A second install after another driver took over from zodazi replaces
// that driver, and its uninstall gives that one back.
TEST(SetupRules, AReinstallRecordsTheDriverThatTookOver) {
    FakeRegistry registry = VendorMachine();
    ASSERT_TRUE(Install(registry));
    OtherTakesI420(registry);
    ASSERT_TRUE(Install(registry));
    ASSERT_TRUE(Uninstall(registry));
    EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.YUY2"), Text(u"msyuv.dll"));
    EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.I420"), Text(u"other.dll"));
}

// Refused at any change (no administrator rights, a policy), an install or
// an uninstall says so and leaves what a later uninstall can finish: the
// machine comes back as it was.
TEST(SetupRules, ARefusedChangeAtAnyStepLeavesWhatAnUninstallFinishes) {
    for (int refused = 0;; ++refused) {
        SCOPED_TRACE("install refused from change " + std::to_string(refused));
        FakeRegistry registry = VendorMachine();
        registry.refuseFrom = refused;
        std::vector<std::string> report;
        if (Install(registry, &report)) break;
        ASSERT_FALSE(report.empty());
        EXPECT_NE(report.back().find("access denied, run it as administrator"), std::string::npos) << report.back();
        registry.refuseFrom = -1;
        ASSERT_TRUE(Uninstall(registry));
        EXPECT_EQ(registry.keys, VendorMachine().keys);
    }
    for (int refused = 0;; ++refused) {
        SCOPED_TRACE("uninstall refused from change " + std::to_string(refused));
        FakeRegistry registry = VendorMachine();
        ASSERT_TRUE(Install(registry));
        registry.refuseFrom = refused;
        if (Uninstall(registry)) {
            EXPECT_EQ(registry.keys, VendorMachine().keys);
            break;
        }
        registry.refuseFrom = -1;
        ASSERT_TRUE(Uninstall(registry));
        EXPECT_EQ(registry.keys, VendorMachine().keys);
    }
}

// What the setup program's page, its log and the check program print.
TEST(SetupRules, TheReportsNameTheReplacedDecoders) {
    FakeRegistry registry = VendorMachine();
    registry.keys[setup::Drivers32Key].erase(u"vidc.I420");
    const std::vector<setup::InputRegistration> before = setup::Registrations(registry);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_FALSE(before[0].zodazi);
    ASSERT_TRUE(before[0].replaced.has_value());
    EXPECT_EQ(setup::NameOf(*before[0].replaced), "Microsoft YUV (msyuv.dll)");
    EXPECT_FALSE(before[1].replaced.has_value());

    std::vector<std::string> installed;
    ASSERT_TRUE(Install(registry, &installed));
    EXPECT_EQ(installed,
              (std::vector<std::string>{"64-bit programs, YUY2: zodazi in place of Microsoft YUV (msyuv.dll)",
                                        "64-bit programs, I420: zodazi, where no decoder was"}));
    const std::vector<setup::InputRegistration> after = setup::Registrations(registry);
    EXPECT_TRUE(after[0].zodazi && after[1].zodazi);
    ASSERT_TRUE(after[0].replaced.has_value());
    EXPECT_EQ(setup::NameOf(*after[0].replaced), "Microsoft YUV (msyuv.dll)");

    OtherTakesI420(registry);
    std::vector<std::string> uninstalled;
    ASSERT_TRUE(Uninstall(registry, &uninstalled));
    EXPECT_EQ(uninstalled, (std::vector<std::string>{
                               "64-bit programs, YUY2: gave back Microsoft YUV (msyuv.dll).",
                               "64-bit programs, I420: left Other Decoder (other.dll) as it is: zodazi does not "
                               "hold it."}));
}

}  // namespace
