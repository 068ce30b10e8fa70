// The driver's registrations in one registry view, and the decoders they
// replace. Every Windows installation registers decoders of its own for YUY2
// and I420 (Drivers32 "vidc.YUY2" and "vidc.I420", each with its
// drivers.desc entry), in each view. An install records what it replaces
// under the product's own key of that view before it writes, once: a second
// install over zodazi keeps the first record, and zodazi, however a value
// spells it (any case, with a path or without), is never recorded or given
// back as the decoder it replaced. An uninstall gives each value back only
// where zodazi still holds it, and leaves a value another driver took since.
//
// The record: HKLM\Software\zodazi\Replaced, one value for each value
// replaced, named after where it came from ("Drivers32\vidc.YUY2",
// "drivers.desc\prevyuv.dll"), of the same type and bytes. The key without a
// "Drivers32\vidc.<FOURCC>" value records that nothing was registered; an
// "Unknown\vidc.<FOURCC>" value that zodazi held the input already when the
// record was made (a hand install), so what it replaced is not known. No
// record at all where zodazi holds an input, a record that is a registry
// link, or one naming zodazi: not known either.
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

// "Previous YUV Decoder (prevyuv.dll)", or the driver alone; each part cut
// with "..." where it is long.
std::string NameOf(const Decoder& decoder);

// Whether a Drivers32 value names zodazi, in any spelling.
bool NamesZodazi(const std::optional<RegistryValue>& value);

// One input's registration in a view.
struct InputRegistration {
    const char* input;  // "YUY2"
    bool zodazi;        // its Drivers32 value names zodazi
    // Where zodazi holds the value: false when its record does not say what
    // it replaced (missing or damaged).
    bool known;
    // Where zodazi holds the value: what uninstalling gives back. Elsewhere:
    // what installing replaces. Nothing when no decoder is (or was) there,
    // or it is not known.
    std::optional<Decoder> replaced;
};

std::vector<InputRegistration> Registrations(const RegistryView& view);

// One registry view and the programs it serves, "64-bit programs".
struct ProgramsRegistry {
    RegistryView& registry;
    std::string programs;
};

// Each writes one line an input and view to `report`, "<programs>, YUY2:
// ...", and a line naming any value it could not change; false then, and
// every view is as it was before the call: a failure in one view undoes
// what was written in the others. An uninstall gives the values back and
// leaves the record, which ForgetRecords deletes once nothing else can fail.
bool InstallEvery(const std::vector<ProgramsRegistry>& views, const std::u16string& description,
                  std::vector<std::string>& report);
bool UninstallEvery(const std::vector<ProgramsRegistry>& views, std::vector<std::string>& report);

// Deletes zodazi's own keys, whatever is under them; false, with a line,
// for a view where that failed (running the uninstall again finishes).
bool ForgetRecords(const std::vector<ProgramsRegistry>& views, std::vector<std::string>& report);

}  // namespace setup
