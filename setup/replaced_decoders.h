// The driver's registrations in one registry view, and the decoders they
// replace. Every Windows installation registers decoders of its own for YUY2
// and I420 (Drivers32 "vidc.YUY2" and "vidc.I420", each with its
// drivers.desc entry), in each view. An install records what it replaces
// under the product's own key of that view before it writes, once: a second
// install over zodazi keeps the first record, so zodazi is never recorded as
// the decoder it replaced. An uninstall gives each value back only where
// zodazi still holds it, and leaves a value another driver took since.
//
// The record: HKLM\Software\zodazi\Replaced, one value for each value
// replaced, named after where it came from ("Drivers32\vidc.YUY2",
// "drivers.desc\msyuv.dll"), of the same type and bytes. The key without a
// "Drivers32\vidc.<FOURCC>" value records that nothing was registered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/registry_view.h"

namespace setup {

inline const std::u16string Drivers32Key = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Drivers32";
inline const std::u16string DriversDescKey = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\drivers.desc";
inline const std::u16string ProductKey = u"Software\\zodazi";
inline const std::u16string RecordKey = u"Software\\zodazi\\Replaced";
// The name the installers give the DLL in the system folders.
inline const std::u16string DriverFile = u"zodazi.dll";

// A registered decoder as people know it.
struct Decoder {
    std::u16string driver;       // what the Drivers32 value names
    std::u16string description;  // its drivers.desc entry, or ""
};

// "Microsoft YUV (msyuv.dll)", or the driver alone.
std::string NameOf(const Decoder& decoder);

// One input's registration in a view.
struct InputRegistration {
    const char* input;  // "YUY2"
    bool zodazi;        // its Drivers32 value names zodazi
    // Where zodazi holds the value: what uninstalling gives back. Elsewhere:
    // what installing replaces. Nothing when no decoder is (or was) there.
    std::optional<Decoder> replaced;
};

std::vector<InputRegistration> Registrations(const RegistryView& view);

// Each writes one line an input to `report`, "<programs>, YUY2: ...", and a
// line naming any value it could not change; false then. An install that
// cannot write its record changes no driver value; an uninstall that could
// not give every value back keeps the record, so running it again finishes.
bool Install(RegistryView& view, const std::string& programs, const std::u16string& description,
             std::vector<std::string>& report);
bool Uninstall(RegistryView& view, const std::string& programs, std::vector<std::string>& report);

}  // namespace setup
