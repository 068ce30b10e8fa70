// What an install replaces and an uninstall gives back, against registry
// views of the test's own that can refuse any change and hold links:
// machines as users have them (another vendor's decoders registered,
// nothing registered, zodazi already there in any spelling, a record that is
// missing, damaged or has keys under it), every change refused in turn in
// either of two views, and what the installers and the check program are
// told.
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

bool Under(const std::u16string& key, const std::u16string& root) {
    return key == root || (key.size() > root.size() && key.compare(0, root.size() + 1, root + u"\\") == 0);
}

class FakeRegistry : public setup::RegistryView {
public:
    using Values = std::map<std::u16string, RegistryValue>;
    std::map<std::u16string, Values> keys;
    // Link keys and the keys they name: what is read or written through one
    // is the other key's.
    std::map<std::u16string, std::u16string> links;
    // The change (counted from 0) that is refused, as one key that cannot
    // be written refuses it; the undo's changes are not.
    int refuseFrom = -1;

    std::u16string Resolved(const std::u16string& key) const {
        for (const auto& link : links)
            if (Under(key, link.first)) return link.second + key.substr(link.first.size());
        return key;
    }
    long Read(const std::u16string& key, const std::u16string& name,
              std::optional<RegistryValue>& value) const override {
        value.reset();
        const auto found = keys.find(Resolved(key));
        if (found == keys.end()) return 0;
        const auto entry = found->second.find(name);
        if (entry != found->second.end()) value = entry->second;
        return 0;
    }
    bool KeyExists(const std::u16string& key) const override { return keys.count(Resolved(key)) != 0; }
    bool IsLink(const std::u16string& key) const override {
        for (const auto& link : links)
            if (Under(key, link.first)) return true;
        return false;
    }
    long CreateKey(const std::u16string& key) override {
        if (Refused()) return AccessDenied;
        const std::u16string resolved = Resolved(key);
        // Its parents with it, as the registry makes them.
        for (std::size_t end = resolved.find(u'\\'); end != std::u16string::npos; end = resolved.find(u'\\', end + 1))
            keys[resolved.substr(0, end)];
        keys[resolved];
        return 0;
    }
    long Write(const std::u16string& key, const std::u16string& name, const RegistryValue& value) override {
        if (const long status = CreateKey(key)) return status;
        keys[Resolved(key)][name] = value;
        return 0;
    }
    long Delete(const std::u16string& key, const std::u16string& name) override {
        if (Refused()) return AccessDenied;
        if (keys.count(Resolved(key))) keys[Resolved(key)].erase(name);
        return 0;
    }
    long DeleteKey(const std::u16string& key) override {
        if (Refused()) return AccessDenied;
        // A link goes itself; the key it names stays.
        for (auto link = links.begin(); link != links.end();)
            link = Under(link->first, key) ? links.erase(link) : std::next(link);
        for (auto other = keys.begin(); other != keys.end();)
            other = Under(other->first, key) ? keys.erase(other) : std::next(other);
        return 0;
    }

private:
    int changes_ = 0;
    bool Refused() { return refuseFrom >= 0 && changes_++ == refuseFrom; }
};

}  // namespace

namespace setup {
// Readable in a failure: the type and the text.
void PrintTo(const RegistryValue& value, std::ostream* out) {
    const std::optional<std::u16string> text = TextOf(value);
    *out << "type " << value.type << " \"" << (text ? Printable(*text) : "?") << "\" " << value.data.size()
         << " bytes";
}
}  // namespace setup

namespace {

RegistryValue Text(const std::u16string& text) { return setup::StringValue(text); }
RegistryValue ExpandText(const std::u16string& text) { return {setup::TypeExpandString, Text(text).data}; }

// A machine as Windows leaves it: decoders of its own for both inputs, one
// of them an expandable string, and values of other drivers around them.
FakeRegistry VendorMachine() {
    FakeRegistry registry;
    registry.Write(setup::Drivers32Key, u"vidc.YUY2", Text(u"prevyuv.dll"));
    registry.Write(setup::Drivers32Key, u"vidc.I420", ExpandText(u"previ420.dll"));
    registry.Write(setup::Drivers32Key, u"vidc.XXXX", Text(u"foreign.dll"));
    registry.Write(setup::DriversDescKey, u"prevyuv.dll", Text(u"Previous YUV Decoder"));
    registry.Write(setup::DriversDescKey, u"previ420.dll", Text(u"Previous I420 Decoder"));
    registry.Write(setup::DriversDescKey, u"foreign.dll", Text(u"Foreign Decoder"));
    return registry;
}

FakeRegistry EmptyMachine() {
    FakeRegistry registry;
    registry.Write(setup::Drivers32Key, u"vidc.XXXX", Text(u"foreign.dll"));
    registry.Write(setup::DriversDescKey, u"foreign.dll", Text(u"Foreign Decoder"));
    return registry;
}

std::optional<RegistryValue> Value(const FakeRegistry& registry, const std::u16string& key,
                                   const std::u16string& name) {
    std::optional<RegistryValue> value;
    registry.Read(key, name, value);
    return value;
}

bool Install(std::vector<FakeRegistry*> registries, std::vector<std::string>* report = nullptr) {
    std::vector<setup::ProgramsRegistry> views;
    for (FakeRegistry* registry : registries)
        views.push_back({*registry, std::to_string(views.empty() ? 64 : 32) + "-bit programs"});
    std::vector<std::string> lines;
    return setup::InstallEvery(views, Description, report ? *report : lines);
}

// The registrations given back, then the record deleted, as the installers
// do once the DLLs are gone.
bool Uninstall(std::vector<FakeRegistry*> registries, std::vector<std::string>* report = nullptr) {
    std::vector<setup::ProgramsRegistry> views;
    for (FakeRegistry* registry : registries)
        views.push_back({*registry, std::to_string(views.empty() ? 64 : 32) + "-bit programs"});
    std::vector<std::string> lines;
    return setup::UninstallEvery(views, report ? *report : lines) &&
           setup::ForgetRecords(views, report ? *report : lines);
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
void VendorDescriptionRemoved(FakeRegistry& registry) { registry.keys[setup::DriversDescKey].erase(u"prevyuv.dll"); }
// Keys of someone else's under zodazi's own, which must not stop the uninstall.
void KeysUnderTheRecord(FakeRegistry& registry) {
    registry.CreateKey(setup::RecordKey + u"\\Sub");
    registry.CreateKey(setup::ProductKey + u"\\Other\\Deeper");
}

const Journey Journeys[] = {
    {"installed once over the vendor's decoders", VendorMachine, Nothing, 1, Nothing},
    {"installed again over itself", VendorMachine, Nothing, 3, Nothing},
    {"another driver takes I420 after the install", VendorMachine, OtherTakesI420, 1, OtherTakesI420},
    {"the vendor's codec-list entry is removed meanwhile", VendorMachine, VendorDescriptionRemoved, 2, Nothing},
    {"a machine with nothing registered", EmptyMachine, Nothing, 2, Nothing},
    {"keys under the record", VendorMachine, KeysUnderTheRecord, 1, Nothing},
};

TEST(SetupRules, EveryJourneyEndsWithTheMachineAsItWas) {
    for (const Journey& journey : Journeys) {
        SCOPED_TRACE(journey.name);
        FakeRegistry registry = journey.machine();
        FakeRegistry expected = journey.machine();
        journey.expected(expected);
        for (int i = 0; i < journey.installs; ++i) ASSERT_TRUE(Install({&registry}));
        ExpectInstalled(registry);
        journey.meanwhile(registry);
        ASSERT_TRUE(Uninstall({&registry}));
        EXPECT_EQ(registry.keys, expected.keys);
    }
}

// Values of any type and length come back with exactly their bytes: a
// string without its NUL, a binary value, a path of two thousand characters.
TEST(SetupRules, ValuesComeBackByteForByte) {
    FakeRegistry registry = VendorMachine();
    const RegistryValue unterminated{setup::TypeString, {'p', 0, 'y', 0, '.', 0, 'd', 0, 'l', 0, 'l', 0}};
    const RegistryValue binary{3, {1, 2, 3, 0, 0xFF}};
    const std::u16string longPath = u"C:\\" + std::u16string(1990, u'p') + u".dll";
    registry.keys[setup::Drivers32Key][u"vidc.YUY2"] = Text(longPath);
    registry.keys[setup::DriversDescKey][longPath] = Text(std::u16string(2000, u'd'));
    registry.keys[setup::Drivers32Key][u"vidc.I420"] = unterminated;
    const FakeRegistry before = registry;
    std::vector<std::string> report;
    ASSERT_TRUE(Install({&registry}, &report));
    ASSERT_TRUE(Uninstall({&registry}, &report));
    EXPECT_EQ(registry.keys, before.keys);

    registry.keys[setup::Drivers32Key][u"vidc.I420"] = binary;
    ASSERT_TRUE(Install({&registry}, &report));
    ASSERT_TRUE(Uninstall({&registry}, &report));
    EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.I420"), binary);
    // Every line short, a long name cut where it says so.
    bool cut = false;
    for (const std::string& line : report) {
        EXPECT_LE(line.size(), 200u) << line;
        cut = cut || line.find("ppp...") != std::string::npos;
    }
    EXPECT_TRUE(cut);
}

// zodazi in any spelling (an older release, a program's own ICInstall, a
// hand install by path) is never recorded as the decoder it replaced, nor
// given back; the uninstall says that what it replaced is not known.
TEST(SetupRules, ZodaziInAnySpellingIsNeverRecordedOrGivenBack) {
    for (const std::u16string spelling :
         {u"ZODAZI.DLL", u"zodazi", u"C:\\Windows\\System32\\zodazi.dll", u"\"c:\\windows\\syswow64\\Zodazi.Dll\""}) {
        SCOPED_TRACE(setup::Printable(spelling));
        FakeRegistry registry = VendorMachine();
        registry.keys[setup::Drivers32Key][u"vidc.YUY2"] = Text(spelling);
        ASSERT_TRUE(Install({&registry}));
        const std::vector<setup::InputRegistration> registrations = setup::Registrations(registry);
        ASSERT_EQ(registrations.size(), 2u);
        EXPECT_TRUE(registrations[0].zodazi);
        EXPECT_FALSE(registrations[0].known);
        EXPECT_FALSE(registrations[0].replaced.has_value());
        EXPECT_TRUE(registrations[1].known);
        std::vector<std::string> report;
        ASSERT_TRUE(Uninstall({&registry}, &report));
        EXPECT_FALSE(Value(registry, setup::Drivers32Key, u"vidc.YUY2").has_value());
        EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.I420"), ExpandText(u"previ420.dll"));
        EXPECT_EQ(report[0], "64-bit programs, YUY2: removed zodazi; what it replaced is not known (no record of it).");
    }
}

// A record that is missing, a link, or names zodazi is reported as not
// known rather than as nothing registered; the uninstall removes zodazi's
// values without following the link, and leaves the key it names.
TEST(SetupRules, AMissingOrDamagedRecordIsNotKnown) {
    enum class Damage { Missing, Link, NamesZodazi };
    for (Damage damage : {Damage::Missing, Damage::Link, Damage::NamesZodazi}) {
        SCOPED_TRACE(static_cast<int>(damage));
        FakeRegistry registry = VendorMachine();
        ASSERT_TRUE(Install({&registry}));
        switch (damage) {
            case Damage::Missing: registry.DeleteKey(setup::ProductKey); break;
            case Damage::Link:
                registry.DeleteKey(setup::RecordKey);
                registry.links[setup::RecordKey] = setup::Drivers32Key;
                registry.keys[setup::Drivers32Key][u"Drivers32\\vidc.YUY2"] = Text(u"planted.dll");
                break;
            case Damage::NamesZodazi:
                registry.keys[setup::RecordKey][u"Drivers32\\vidc.YUY2"] = Text(u"C:\\Windows\\zodazi.dll");
                break;
        }
        const FakeRegistry damaged = registry;
        const std::vector<setup::InputRegistration> registrations = setup::Registrations(registry);
        EXPECT_FALSE(registrations[0].known);
        EXPECT_FALSE(registrations[0].replaced.has_value());
        ASSERT_TRUE(Uninstall({&registry}));
        EXPECT_FALSE(Value(registry, setup::Drivers32Key, u"vidc.YUY2").has_value());
        EXPECT_FALSE(registry.KeyExists(setup::ProductKey));
        if (damage == Damage::Link) {
            // The key the link named keeps every value but zodazi's.
            FakeRegistry::Values expected = damaged.keys.at(setup::Drivers32Key);
            expected.erase(u"vidc.YUY2");
            expected.erase(u"vidc.I420");
            EXPECT_EQ(registry.keys.at(setup::Drivers32Key), expected);
        }
    }
}

// A second install after another driver took over from zodazi replaces
// that driver, and its uninstall gives that one back.
TEST(SetupRules, AReinstallRecordsTheDriverThatTookOver) {
    FakeRegistry registry = VendorMachine();
    ASSERT_TRUE(Install({&registry}));
    OtherTakesI420(registry);
    ASSERT_TRUE(Install({&registry}));
    ASSERT_TRUE(Uninstall({&registry}));
    EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.YUY2"), Text(u"prevyuv.dll"));
    EXPECT_EQ(Value(registry, setup::Drivers32Key, u"vidc.I420"), Text(u"other.dll"));
}

// Refused at any change in either view (no administrator rights, a
// policy), an install or an uninstall says so and leaves both views as
// they were before it: not installed, or installed and working; run again
// once allowed, it finishes.
TEST(SetupRules, ARefusedChangeInEitherViewLeavesBothAsTheyWere) {
    for (int view = 0; view < 2; ++view)
        for (int refused = 0;; ++refused) {
            SCOPED_TRACE("view " + std::to_string(view) + ", install refused from change " +
                         std::to_string(refused));
            FakeRegistry first = VendorMachine(), second = VendorMachine();
            FakeRegistry& refusing = view == 0 ? first : second;
            refusing.refuseFrom = refused;
            std::vector<std::string> report;
            if (Install({&first, &second}, &report)) break;
            EXPECT_EQ(first.keys, VendorMachine().keys);
            EXPECT_EQ(second.keys, VendorMachine().keys);
            EXPECT_EQ(report.back(), "nothing was changed: every value is as it was");
            refusing.refuseFrom = -1;
            ASSERT_TRUE(Install({&first, &second}));
            ASSERT_TRUE(Uninstall({&first, &second}));
            EXPECT_EQ(first.keys, VendorMachine().keys);
        }
    for (int view = 0; view < 2; ++view)
        for (int refused = 0;; ++refused) {
            SCOPED_TRACE("view " + std::to_string(view) + ", uninstall refused from change " +
                         std::to_string(refused));
            FakeRegistry first = VendorMachine(), second = VendorMachine();
            ASSERT_TRUE(Install({&first, &second}));
            const FakeRegistry installed = first;
            FakeRegistry& refusing = view == 0 ? first : second;
            refusing.refuseFrom = refused;
            std::vector<std::string> report;
            if (Uninstall({&first, &second}, &report)) {
                EXPECT_EQ(first.keys, VendorMachine().keys);
                break;
            }
            ASSERT_GE(report.size(), 2u);
            if (report.back() == "nothing was changed: every value is as it was") {
                // Refused while giving back: both views still installed.
                EXPECT_NE(report[report.size() - 2].find("access denied, run it as administrator"),
                          std::string::npos) << report[report.size() - 2];
                EXPECT_EQ(first.keys, installed.keys);
                ExpectInstalled(second);
            } else {
                // Refused deleting the record: every value given back.
                EXPECT_NE(report.back().find("could not delete HKLM\\Software\\zodazi"), std::string::npos)
                    << report.back();
                EXPECT_EQ(refusing.keys.at(setup::Drivers32Key), VendorMachine().keys.at(setup::Drivers32Key));
            }
            refusing.refuseFrom = -1;
            ASSERT_TRUE(Uninstall({&first, &second}));
            EXPECT_EQ(first.keys, VendorMachine().keys);
            EXPECT_EQ(second.keys, VendorMachine().keys);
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
    EXPECT_EQ(setup::NameOf(*before[0].replaced), "Previous YUV Decoder (prevyuv.dll)");
    EXPECT_FALSE(before[1].replaced.has_value());

    std::vector<std::string> installed;
    ASSERT_TRUE(Install({&registry}, &installed));
    EXPECT_EQ(installed,
              (std::vector<std::string>{"64-bit programs, YUY2: zodazi in place of Previous YUV Decoder (prevyuv.dll)",
                                        "64-bit programs, I420: zodazi, where no decoder was"}));
    const std::vector<setup::InputRegistration> after = setup::Registrations(registry);
    EXPECT_TRUE(after[0].zodazi && after[1].zodazi && after[0].known && after[1].known);
    ASSERT_TRUE(after[0].replaced.has_value());
    EXPECT_EQ(setup::NameOf(*after[0].replaced), "Previous YUV Decoder (prevyuv.dll)");

    OtherTakesI420(registry);
    std::vector<std::string> uninstalled;
    ASSERT_TRUE(Uninstall({&registry}, &uninstalled));
    EXPECT_EQ(uninstalled, (std::vector<std::string>{
                               "64-bit programs, YUY2: gave back Previous YUV Decoder (prevyuv.dll).",
                               "64-bit programs, I420: left Other Decoder (other.dll) as it is: zodazi does not "
                               "hold it."}));
}

}  // namespace
