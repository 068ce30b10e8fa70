// uninstall.exe: the setup program's uninstaller, in zodazi's folder under
// Program Files. In every registry view it gives back the decoders zodazi
// replaced (in all views or in none), then removes the DLLs from the system
// folders, zodazi's record, its entry in the installed programs, the files
// its install put in its folder and the folder when nothing else is left in
// it, and returns only when all of that is done, so the next command of a
// script sees the result. Without /S it asks first and tells the result in a
// window.
//
//   uninstall.exe [/S]
//
// Exit code 0 when done, 1 when something could not be changed (the lines
// say what; zodazi still works where it is registered, and running it again
// finishes), 2 for a command line it does not know, 3 when the user said no.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "setup/installation.h"
#include "setup/replaced_decoders.h"
#include "setup/system_files.h"
#include "setup/windows_registry.h"
#include "zodazi_release.h"

namespace {

constexpr int Failed = 1;
constexpr int Usage = 2;
constexpr int Declined = 3;

const std::u16string ProgramsEntryKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zodazi";
// What the setup program may put in the folder beside this program; its
// entry's "InstalledFiles" names those it did put there, leaving the files
// of the user's that were there before.
const std::vector<std::wstring> FolderFiles = {L"INSTALL.txt", L"LICENSE.txt", L"install.log"};

const char* const Title = "zodazi " ZODAZI_VERSION_TEXT " uninstall";

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// What uninstalling gives back, one line a view and input.
std::vector<std::string> GivenBack() {
    std::vector<std::string> lines;
    for (const setup::ProgramsView& programs : setup::SystemViews()) {
        const setup::WindowsRegistryView view(programs.viewFlag);
        for (const setup::InputRegistration& registration : setup::Registrations(view)) {
            if (!registration.zodazi) continue;
            const std::string line = programs.Label() + ", " + registration.input + ": ";
            lines.push_back(!registration.known       ? line + "what zodazi replaced is not known (no record of it)"
                            : registration.replaced ? line + "gives back " + setup::NameOf(*registration.replaced)
                                                    : line + "no decoder to give back");
        }
    }
    return lines;
}

// The installed-programs entry lives in the native view.
setup::WindowsRegistryView ProgramsEntryView() {
    return setup::WindowsRegistryView(setup::Is64BitWindows() ? KEY_WOW64_64KEY : 0);
}

// A text of the installed-programs entry; "" when there is none.
std::wstring EntryText(const std::u16string& name) {
    std::optional<setup::RegistryValue> value;
    if (ProgramsEntryView().Read(ProgramsEntryKey, name, value) != 0 || !value) return L"";
    const std::optional<std::u16string> text = setup::TextOf(*value);
    return text ? std::wstring(text->begin(), text->end()) : L"";
}

// The files the setup program put beside this program: those the entry
// names, or all of them for an entry of a release that named none.
std::vector<std::wstring> InstalledFiles() {
    const std::wstring names = EntryText(u"InstalledFiles");
    if (names.empty()) return FolderFiles;
    std::vector<std::wstring> files;
    for (const std::wstring& file : FolderFiles)
        if ((L" " + names + L" ").find(L" " + file + L" ") != std::wstring::npos) files.push_back(file);
    return files;
}

bool RemoveProgramsEntry(std::vector<std::string>& report) {
    setup::WindowsRegistryView native = ProgramsEntryView();
    if (const long status = native.DeleteKey(ProgramsEntryKey)) {
        report.push_back("could not delete HKLM\\" + setup::Printable(ProgramsEntryKey) + " (error " +
                         std::to_string(status) + ")");
        return false;
    }
    return true;
}

// The registrations first: while one is not given back, the files stay, so
// running the uninstaller again finishes the job.
bool Uninstall(std::vector<std::string>& report) {
    if (!setup::UninstallDrivers(setup::SystemViews(), report)) return false;
    // A copy of the uninstaller elsewhere deletes no file beside it, and
    // leaves the entry to the uninstaller it names.
    const std::wstring installFolder = EntryText(u"InstallLocation");
    if (!setup::RunsFrom(installFolder)) {
        report.push_back("left " + (installFolder.empty() ? std::string("the install folder")
                                                           : setup::PrintablePath(installFolder)) +
                         " and its entry in the installed programs: this is not the uninstaller installed there");
        return false;
    }
    const std::vector<std::wstring> files = InstalledFiles();
    const bool entry = RemoveProgramsEntry(report);
    return setup::RemoveOwnFolder(files, report) && entry;
}

}  // namespace

int main(int argc, char** argv) {
    const bool silent = argc == 2 && (std::string(argv[1]) == "/S" || std::string(argv[1]) == "/s");
    if (argc > 2 || (argc == 2 && !silent)) {
        std::printf("usage: uninstall.exe [/S]\n");
        return Usage;
    }
    // Started from the list of installed programs it got a console of its
    // own, which would only stand behind its windows.
    DWORD processes[2];
    if (!silent && GetConsoleProcessList(processes, 2) == 1) FreeConsole();

    if (!silent) {
        const std::string question = "Uninstall zodazi " ZODAZI_VERSION_TEXT ", the " ZODAZI_DESCRIPTION
                                     "?\n\n" + Lines(GivenBack());
        if (MessageBoxA(nullptr, question.c_str(), Title, MB_YESNO | MB_ICONQUESTION) != IDYES) return Declined;
    }

    std::vector<std::string> report;
    const bool done = Uninstall(report);
    for (const std::string& line : report) std::printf("%s\n", line.c_str());
    std::printf("uninstall: %s\n", done ? "zodazi is uninstalled" : "zodazi is NOT wholly uninstalled (above)");
    if (!silent) {
        const std::string result = (done ? "zodazi is uninstalled.\n\n" : "zodazi is not wholly uninstalled.\n\n") +
                                   Lines(report);
        MessageBoxA(nullptr, result.c_str(), Title, MB_OK | (done ? MB_ICONINFORMATION : MB_ICONWARNING));
    }
    return done ? 0 : Failed;
}
