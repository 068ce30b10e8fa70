// The files the installers leave on a system: placing the DLLs so that a
// failure leaves the old ones, and taking them away while a program may
// still have one of them open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/registry_view.h"

namespace setup {

// zodazi.dll in the system folder of one view's programs.
struct DriverPlace {
    int bits;              // of the programs it serves
    std::wstring path;     // as this program reaches it ("" when the system named no folder)
    std::wstring atBoot;   // as Windows resolves it when it restarts: no Sysnative there
};

// Each view's, the 64-bit programs' first.
std::vector<DriverPlace> DriverPlaces();

enum class Removal { Gone, AtRestart, Failed };

// Deletes the file; one in use (a player has loaded the DLL) is marked for
// deletion at `atBoot` when Windows restarts.
Removal RemoveFile(const std::wstring& path, const std::wstring& atBoot);

// The DLLs copied into their places, all or none. Place copies each to a
// new file beside its place, compares it with its source, then swaps each
// in, the old one kept beside it; Undo puts every old one back; Commit
// deletes the old ones (at restart, where one is in use) and cancels any
// deletion at restart of a place that an earlier uninstall scheduled.
class DriverCopy {
public:
    struct Item {
        std::wstring source;
        DriverPlace place;
    };
    explicit DriverCopy(std::vector<Item> items) : items_(std::move(items)) {}
    ~DriverCopy() { Undo(); }
    bool Place(std::vector<std::string>& report);
    void Undo();
    void Commit();

private:
    struct Step {
        Item item;
        bool hadOld = false;
        bool swapped = false;
    };
    std::vector<Item> items_;
    std::vector<Step> steps_;
    // The list of deletions at restart before Place cancelled any.
    bool pendingSaved_ = false;
    std::optional<RegistryValue> pendingBefore_;
};

// Whether this program runs from the folder (any name of it).
bool RunsFrom(const std::wstring& folder);

// The folder this program runs from, "" when it cannot tell.
std::wstring OwnFolder();

// Removes the files named, this program itself and the folder it runs from,
// when nothing else is in it. A running program cannot be deleted but can
// be moved: it moves to the temporary folder, to be deleted when Windows
// restarts, so the folder goes at once. Appends a line to `report` for what
// it could not remove at once; false when something stays for good.
bool RemoveOwnFolder(const std::vector<std::wstring>& files, std::vector<std::string>& report);

// "C:\..." as the console shows it, cut with "..." where it is long.
std::string PrintablePath(const std::wstring& path);

}  // namespace setup
