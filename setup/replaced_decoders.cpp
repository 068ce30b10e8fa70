/*
 * Registers zodazi as the handler of each input format and later gives back what it replaced, one
 * registry view at a time. An install first copies the current driver values and their
 * descriptions into a record key, then writes its own; an uninstall reads that record to decide
 * between restoring a value and deleting it. Both run through journals, so a failure in one view
 * also undoes the views done before it. The record outlives the uninstall step and is deleted
 * separately, which has to come last.
 */
#include "setup/replaced_decoders.h"

#include <memory>

#include "converters/conversion_table.h"
#include "setup/registry_journal.h"

namespace setup {

namespace {

constexpr long AccessDenied = 5;

// The cast keeps a byte above 0x7F from being sign-extended where char is signed: 0xE9 becomes
// 0x00E9, not 0xFFE9.
std::u16string Widen(const char* text) {
    std::u16string wide;
    for (; *text; ++text) wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

std::u16string HandlerOf(const zodazi::InputFormat& format) { return u"vidc." + Widen(format.name); }

// The record's names for what it keeps, after where it came from.
std::u16string RecordedDriver(const std::u16string& handler) { return u"Drivers32\\" + handler; }
// The backslash here is part of a value's name, not a path to a subkey: all three kinds of entry
// lie in the one record key, and their prefixes keep them apart.
std::u16string RecordedDescription(const std::u16string& driver) { return u"drivers.desc\\" + driver; }
std::u16string UnknownMark(const std::u16string& handler) { return u"Unknown\\" + handler; }

// Folds ASCII letters only; any other character has to match exactly.
char16_t Lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

bool SameIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// A failed read looks like a missing value here. Where an error must stop an install or uninstall,
// as with the current driver values, the code calls Read itself.
std::optional<RegistryValue> ReadOrNothing(const RegistryView& view, const std::u16string& key,
                                           const std::u16string& name) {
    std::optional<RegistryValue> value;
    if (view.Read(key, name, value) != 0) return std::nullopt;
    return value;
}

// A driver value as people know it, its description from `descriptionKey`
// under the name `descriptionName` gives it.
Decoder DecoderOf(const RegistryValue& driver, const RegistryView& view, const std::u16string& descriptionKey,
                  std::u16string (*descriptionName)(const std::u16string&)) {
    Decoder decoder;
    const std::optional<std::u16string> text = TextOf(driver);
    if (!text) {
        // A value that is not text has no name to look a description up by, so its type number
        // stands in, as in "a value of type 3".
        decoder.driver = u"a value of type " + Widen(std::to_string(driver.type).c_str());
        return decoder;
    }
    decoder.driver = *text;
    if (const auto description = ReadOrNothing(view, descriptionKey, descriptionName(*text)))
        if (const auto descriptionText = TextOf(*description)) decoder.description = *descriptionText;
    return decoder;
}

// For DecoderOf when it reads the live description key, where an entry's name is the driver text
// without a prefix.
std::u16string Itself(const std::u16string& name) { return name; }

std::string Where(const std::u16string& key, const std::u16string& name) {
    return "HKLM\\" + Printable(key) + " " + Printable(name);
}

void ReportFailure(std::vector<std::string>& report, const std::string& programs, const char* what,
                   const std::string& where, long status) {
    report.push_back(programs + ": could not " + what + " " + where + " (error " + std::to_string(status) +
                     (status == AccessDenied ? ": access denied, run it as administrator)" : ")"));
}

// What the record says zodazi replaced for an input it holds.
enum class Recorded { Value, Nothing, Unknown };

// The record as a reader may trust it: there, and not a link that would
// make another key's values look like zodazi's.
bool RecordUsable(const RegistryView& view) { return view.KeyExists(RecordKey) && !view.IsLink(RecordKey); }

// Sorts the record into three cases. A missing or linked record, or one that cannot be read, is
// Unknown rather than Nothing, so no one is told that there was no decoder before when that is not
// established. The value may be filled even when the answer is Unknown; callers use it only on
// Value.
Recorded RecordedFor(const RegistryView& view, const std::u16string& handler, std::optional<RegistryValue>& value) {
    value.reset();
    if (!RecordUsable(view)) return Recorded::Unknown;
    if (view.Read(RecordKey, RecordedDriver(handler), value) != 0) return Recorded::Unknown;
    // A record that names zodazi itself is no decoder to give back: restoring it would leave
    // zodazi registered after its uninstall.
    if (value) return NamesZodazi(value) ? Recorded::Unknown : Recorded::Value;
    // In a usable record, a missing driver entry means that no decoder was there, unless the mark
    // says that nobody knew.
    return ReadOrNothing(view, RecordKey, UnknownMark(handler)) ? Recorded::Unknown : Recorded::Nothing;
}

// Works in three passes: read every current value, complete the record, then register zodazi. On
// false the view may be half changed; InEveryView does the undoing.
bool InstallView(RegistryView& view, const std::string& programs, const std::u16string& description,
                 std::vector<std::string>& report) {
    struct Current {
        std::u16string handler;
        std::optional<RegistryValue> value;
    };
    // Read in full before anything is written, so an unreadable value stops the install early, and
    // the passes below work from the same copies.
    std::vector<Current> currents;
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        Current current{HandlerOf(format), std::nullopt};
        if (const long status = view.Read(Drivers32Key, current.handler, current.value)) {
            ReportFailure(report, programs, "read", Where(Drivers32Key, current.handler), status);
            return false;
        }
        currents.push_back(current);
    }

    // A record that is a link would be written through to the key it
    // names: the link goes, and a record of zodazi's own takes its place.
    const bool hadRecord = RecordUsable(view);
    // Whether a record existed is settled before CreateKey below, after which there would be one
    // in any case.
    if (!hadRecord && view.IsLink(RecordKey))
        if (const long status = view.DeleteKey(ProductKey)) {
            ReportFailure(report, programs, "delete", "HKLM\\" + Printable(ProductKey), status);
            return false;
        }
    // The record first: a driver value is written only once what it
    // replaces is kept.
    if (const long status = view.CreateKey(RecordKey)) {
        ReportFailure(report, programs, "create", "HKLM\\" + Printable(RecordKey), status);
        return false;
    }
    for (const Current& current : currents) {
        const std::u16string name = RecordedDriver(current.handler);
        long status = 0;
        if (NamesZodazi(current.value)) {
            // Over zodazi, the record of the first install stands; without
            // one, what zodazi replaced then is not known.
            if (!hadRecord) status = view.Write(RecordKey, UnknownMark(current.handler), {4, {1, 0, 0, 0}});
        } else {
            // Another decoder, or none, holds the input now, so the record is brought up to date.
            // With no current value the old entry is deleted; otherwise an uninstall would give
            // back a decoder from an earlier install. The mark goes too, since the answer is now
            // known.
            status = current.value ? view.Write(RecordKey, name, *current.value) : view.Delete(RecordKey, name);
            if (status == 0) status = view.Delete(RecordKey, UnknownMark(current.handler));
            if (status == 0 && current.value)
                if (const auto driver = TextOf(*current.value))
                    if (const auto entry = ReadOrNothing(view, DriversDescKey, *driver))
                        status = view.Write(RecordKey, RecordedDescription(*driver), *entry);
        }
        // One check serves the whole chain above, as each step there runs only while the status is
        // still 0.
        if (status != 0) {
            ReportFailure(report, programs, "write", Where(RecordKey, name), status);
            return false;
        }
    }

    // A separate loop, so that no input is switched to zodazi until the record is complete for all
    // of them.
    for (const Current& current : currents)
        if (const long status = view.Write(Drivers32Key, current.handler, StringValue(DriverFile))) {
            ReportFailure(report, programs, "write", Where(Drivers32Key, current.handler), status);
            return false;
        }
    if (const long status = view.Write(DriversDescKey, DriverFile, StringValue(description))) {
        ReportFailure(report, programs, "write", Where(DriversDescKey, DriverFile), status);
        return false;
    }

    // Short lines: the setup program's details show about sixty characters.
    for (const InputRegistration& registration : Registrations(view)) {
        // The registrations are read back from the view after the writes, so these lines tell what
        // an uninstall would find, including an older record that was kept.
        const std::string line = programs + ", " + registration.input + ": zodazi";
        report.push_back(!registration.known       ? line + "; what it replaced is not known"
                         : registration.replaced ? line + " in place of " + NameOf(*registration.replaced)
                                                 : line + ", where no decoder was");
    }
    return true;
}

// Takes a description it does not use, to fit ViewStep. It only reads the record, so the entries
// are still there for another run if this one is undone.
bool UninstallView(RegistryView& view, const std::string& programs, const std::u16string&,
                   std::vector<std::string>& report) {
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        const std::u16string handler = HandlerOf(format);
        const std::string line = programs + ", " + format.name + ": ";
        std::optional<RegistryValue> current;
        if (const long status = view.Read(Drivers32Key, handler, current)) {
            ReportFailure(report, programs, "read", Where(Drivers32Key, handler), status);
            return false;
        }
        // An input that another program has taken over since the install is left alone, even where
        // the record holds an older decoder for it.
        if (!NamesZodazi(current)) {
            report.push_back(current ? line + "left " + NameOf(DecoderOf(*current, view, DriversDescKey, Itself)) +
                                           " as it is: zodazi does not hold it."
                                     : line + "zodazi is not registered; nothing to give back.");
            continue;
        }

        std::optional<RegistryValue> previous;
        const Recorded recorded = RecordedFor(view, handler, previous);
        // Nothing and Unknown both end in deletion, because the value must not go on naming
        // zodazi; only the report line differs.
        if (recorded != Recorded::Value) {
            if (const long status = view.Delete(Drivers32Key, handler)) {
                ReportFailure(report, programs, "delete", Where(Drivers32Key, handler), status);
                return false;
            }
            report.push_back(recorded == Recorded::Nothing
                                 ? line + "removed zodazi; no decoder was registered before it."
                                 : line + "removed zodazi; what it replaced is not known (no record of it).");
            continue;
        }
        // Written with its recorded type and bytes, so an expandable string comes back as one. Its
        // description below is restored only where none is present, which keeps a newer entry.
        if (const long status = view.Write(Drivers32Key, handler, *previous)) {
            ReportFailure(report, programs, "write", Where(Drivers32Key, handler), status);
            return false;
        }
        // Its codec-list entry too, where something removed it meanwhile.
        if (const auto driver = TextOf(*previous))
            if (!ReadOrNothing(view, DriversDescKey, *driver))
                if (const auto entry = ReadOrNothing(view, RecordKey, RecordedDescription(*driver)))
                    if (const long status = view.Write(DriversDescKey, *driver, *entry)) {
                        ReportFailure(report, programs, "write", Where(DriversDescKey, *driver), status);
                        return false;
                    }
        // The description comes from the record, so the line names the decoder as it was known at
        // install time.
        report.push_back(line + "gave back " + NameOf(DecoderOf(*previous, view, RecordKey, RecordedDescription)) +
                         ".");
    }

    // Runs even when every input above was left as it was; a missing entry counts as success.
    if (const long status = view.Delete(DriversDescKey, DriverFile)) {
        ReportFailure(report, programs, "delete", Where(DriversDescKey, DriverFile), status);
        return false;
    }
    return true;
}

using ViewStep = bool (*)(RegistryView&, const std::string&, const std::u16string&, std::vector<std::string>&);

// The step in every view, through journals: on a failure anywhere, every
// view's changes are undone.
bool InEveryView(const std::vector<ProgramsRegistry>& views, ViewStep step, const std::u16string& description,
                 std::vector<std::string>& report) {
    // Journals of finished views are kept until the last view is done, since a later failure has
    // to undo those too.
    std::vector<std::unique_ptr<JournaledView>> journals;
    for (const ProgramsRegistry& view : views) {
        journals.push_back(std::make_unique<JournaledView>(view.registry));
        // The journal is already in the list when its step runs, so the failing view's own partial
        // changes are undone with the rest.
        if (step(*journals.back(), view.programs, description, report)) continue;
        // Undo stands on the left of the && below so that it runs for every journal, even after
        // one of them has failed.
        bool undone = true;
        for (auto journal = journals.rbegin(); journal != journals.rend(); ++journal)
            undone = (*journal)->Undo() == 0 && undone;
        report.push_back(undone ? "nothing was changed: every value is as it was"
                                : "some values could not be put back: run it again as administrator");
        return false;
    }
    return true;
}

}  // namespace

// Tells whether a driver value points at zodazi, however it is written. For "C:\Tools\ZODAZI" with
// its quotes and a trailing space, the end is trimmed first, then the path is cut off, and ZODAZI
// matches without regard to case. The whole file name must match, so myzodazi does not. A missing
// or non-text value is not zodazi.
bool NamesZodazi(const std::optional<RegistryValue>& value) {
    if (!value) return false;
    const std::optional<std::u16string> text = TextOf(*value);
    if (!text) return false;
    // The file name, without a path, quotes or spaces around it.
    std::u16string name = *text;
    while (!name.empty() && (name.back() == u' ' || name.back() == u'"')) name.pop_back();
    const std::size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string::npos) name.erase(0, slash + 1);
    while (!name.empty() && (name.front() == u' ' || name.front() == u'"')) name.erase(0, 1);
    return SameIgnoringCase(name, DriverFile) || SameIgnoringCase(name, u"zodazi");
}

std::string NameOf(const Decoder& decoder) {
    if (decoder.description.empty()) return Printable(decoder.driver);
    return Printable(decoder.description) + " (" + Printable(decoder.driver) + ")";
}

// Answers the same question before and after an install: which decoder zodazi replaces. Where
// zodazi is registered the answer comes from the record, otherwise from the current value.
std::vector<InputRegistration> Registrations(const RegistryView& view) {
    std::vector<InputRegistration> registrations;
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        const std::u16string handler = HandlerOf(format);
        // An input with no current value keeps these defaults: not zodazi, known, and nothing
        // replaced.
        InputRegistration registration{format.name, false, true, std::nullopt};
        const std::optional<RegistryValue> current = ReadOrNothing(view, Drivers32Key, handler);
        registration.zodazi = NamesZodazi(current);
        if (registration.zodazi) {
            std::optional<RegistryValue> previous;
            const Recorded recorded = RecordedFor(view, handler, previous);
            registration.known = recorded != Recorded::Unknown;
            if (recorded == Recorded::Value) registration.replaced = DecoderOf(*previous, view, RecordKey, RecordedDescription);
        } else if (current) {
            registration.replaced = DecoderOf(*current, view, DriversDescKey, Itself);
        }
        registrations.push_back(registration);
    }
    return registrations;
}

bool InstallEvery(const std::vector<ProgramsRegistry>& views, const std::u16string& description,
                  std::vector<std::string>& report) {
    return InEveryView(views, InstallView, description, report);
}

bool UninstallEvery(const std::vector<ProgramsRegistry>& views, std::vector<std::string>& report) {
    // The empty description only fills the parameter, which UninstallView ignores.
    return InEveryView(views, UninstallView, u"", report);
}

// Call this only after UninstallEvery has succeeded: without the record every input still held by
// zodazi would count as unknown and be deleted instead of given back. It works on the views
// directly, with no journal, and goes on after a failure so that the other views are still
// cleared.
bool ForgetRecords(const std::vector<ProgramsRegistry>& views, std::vector<std::string>& report) {
    bool done = true;
    for (const ProgramsRegistry& view : views)
        if (const long status = view.registry.DeleteKey(ProductKey)) {
            ReportFailure(report, view.programs, "delete", "HKLM\\" + Printable(ProductKey), status);
            done = false;
        }
    return done;
}

}  // namespace setup
