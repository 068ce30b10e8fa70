/*
 * Installs and removes the driver DLLs for a set of program views, adding messages to `report`
 * along the way. Installing places the files first and writes the registry second, so a registry
 * failure can still undo the copies. Uninstalling runs the other way: registry, then files, then
 * the records. Both touch only places whose bitness matches one of the views.
 */
#include "setup/installation.h"

#include <memory>

#include "setup/replaced_decoders.h"
#include "setup/system_files.h"

namespace setup {

namespace {

bool Serves(const std::vector<ProgramsView>& views, const DriverPlace& place) {
    for (const ProgramsView& view : views)
        if (view.bits == place.bits) return true;
    return false;
}

// The views' registries, kept alive for the calls that take references.
struct Registries {
    // Held by pointer so that a view's address survives the vector growing while `views` is filled
    // from it.
    std::vector<std::unique_ptr<WindowsRegistryView>> owned;
    std::vector<ProgramsRegistry> views;
    explicit Registries(const std::vector<ProgramsView>& programs) {
        for (const ProgramsView& view : programs) {
            owned.push_back(std::make_unique<WindowsRegistryView>(view.viewFlag));
            views.push_back({*owned.back(), view.Label()});
        }
    }
};

}  // namespace

bool InstallDrivers(const std::vector<ProgramsView>& views, const std::wstring& sourceFolder,
                    const std::u16string& description, std::vector<std::string>& report) {
    std::vector<DriverCopy::Item> items;
    for (const DriverPlace& place : DriverPlaces())
        if (Serves(views, place))
            items.push_back({sourceFolder + L"\\zodazi" + std::to_wstring(place.bits) + L".dll", place});
    DriverCopy copy(items);
    if (!copy.Place(report)) {
        report.push_back("nothing was changed: no file was copied and no value written");
        return false;
    }
    Registries registries(views);
    if (!InstallEvery(registries.views, description, report)) {
        copy.Undo();
        return false;
    }
    copy.Commit();
    return true;
}

bool UninstallDrivers(const std::vector<ProgramsView>& views, std::vector<std::string>& report) {
    Registries registries(views);
    // Stopping here leaves every DLL in place for entries that may still name it.
    if (!UninstallEvery(registries.views, report)) return false;
    bool done = true;
    for (const DriverPlace& place : DriverPlaces()) {
        if (!Serves(views, place)) continue;
        if (place.path.empty()) {
            report.push_back("could not find the system folder of " + std::to_string(place.bits) +
                             "-bit programs: zodazi.dll may be left in it");
            // The loop carries on after a failure, so the other places are still tried, but the
            // records are then kept.
            done = false;
            continue;
        }
        switch (RemoveFile(place.path, place.atBoot)) {
            case Removal::Gone:
                break;
            // Counts as done: `done` stays true and the records may go before the restart.
            case Removal::AtRestart:
                report.push_back(PrintablePath(place.atBoot) + " is in use: Windows removes it when it restarts");
                break;
            case Removal::Failed:
                report.push_back("could not remove " + PrintablePath(place.path));
                done = false;
                break;
        }
    }
    // The record last: while a DLL stays, so does what it replaced.
    return done && ForgetRecords(registries.views, report);
}

}  // namespace setup
