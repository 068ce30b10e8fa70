// zodazi-register: the registration step of zodazi's installers, which the
// setup program and the .inf run. It installs zodazi for the registry views
// named: the DLLs beside it (zodazi32.dll, zodazi64.dll) into the system
// folders, checked, then zodazi.dll registered for YUY2 and I420, recording
// first what it replaces; and on uninstall gives that back, then removes
// the DLLs (setup/installation.h has the order, setup/replaced_decoders.h
// the rules). Each is all or nothing: a failure undoes what was done.
//
//   zodazi-register install|uninstall|show 64|32...
//   zodazi-register log FILE 64|32...
//
// "64" and "32" name the views of 64-bit and 32-bit programs. "show" prints
// the decoders an install replaces, which are those an uninstall gives
// back; "log" writes the same to FILE with the date, as the setup program's
// install.log. Exit code 0 when done, 1 when something failed (the lines say
// what, and nothing was changed, or running it again finishes), 2 for a
// command line it does not know.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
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

int PrintUsage() {
    std::printf("usage: zodazi-register install|uninstall|show 64|32...\n"
                "       zodazi-register log FILE 64|32...\n");
    return Usage;
}

std::u16string Description() {
    std::u16string text;
    for (const char* c = ZODAZI_DESCRIPTION; *c; ++c) text.push_back(static_cast<unsigned char>(*c));
    return text;
}

std::vector<std::string> Shown(const std::vector<setup::ProgramsView>& views) {
    std::vector<std::string> lines = {"zodazi replaces these decoders, and uninstalling zodazi gives them back:"};
    for (const setup::ProgramsView& programs : views) {
        const setup::WindowsRegistryView view(programs.viewFlag);
        for (const setup::InputRegistration& registration : setup::Registrations(view))
            lines.push_back("  " + programs.Label() + ", " + registration.input + ": " +
                            (!registration.known      ? std::string("not known (no record of it)")
                             : registration.replaced ? setup::NameOf(*registration.replaced)
                                                     : std::string("none")));
    }
    return lines;
}

bool WriteLog(const std::wstring& file, const std::vector<std::string>& lines) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char when[64];
    std::snprintf(when, sizeof when, "%04u-%02u-%02u at %02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute);
    std::string text = "zodazi " ZODAZI_VERSION_TEXT " installed on " + std::string(when) + ".\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool done = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                      written == text.size();
    return CloseHandle(handle) && done;
}

}  // namespace

int main() {
    // Wide arguments: a log's path may hold any character.
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return PrintUsage();
    const std::wstring command = argv[1];
    const bool log = command == L"log";
    if (command != L"install" && command != L"uninstall" && command != L"show" && !log) return PrintUsage();
    const int firstView = log ? 3 : 2;
    if (argc <= firstView) return PrintUsage();
    std::vector<setup::ProgramsView> views;
    for (int i = firstView; i < argc; ++i) {
        const std::wstring bits = argv[i];
        if (bits != L"64" && bits != L"32") return PrintUsage();
        setup::ProgramsView view;
        if (!setup::ViewOf(bits == L"64" ? 64 : 32, view)) {
            std::printf("zodazi-register: this is 32-bit Windows, which has no 64-bit programs\n");
            return Usage;
        }
        views.push_back(view);
    }

    if (command == L"show") {
        for (const std::string& line : Shown(views)) std::printf("%s\n", line.c_str());
        return 0;
    }
    if (log) {
        if (WriteLog(argv[2], Shown(views))) return 0;
        std::printf("zodazi-register: could not write %s\n", setup::PrintablePath(argv[2]).c_str());
        return Failed;
    }
    std::vector<std::string> report;
    bool done;
    if (command == L"install") {
        const std::wstring folder = setup::OwnFolder();
        done = !folder.empty() && setup::InstallDrivers(views, folder, Description(), report);
        if (folder.empty()) report.push_back("could not find the folder this program runs from");
    } else {
        done = setup::UninstallDrivers(views, report);
    }
    for (const std::string& line : report) std::printf("%s\n", line.c_str());
    if (command == L"install")
        std::printf(done ? "zodazi is installed. Uninstalling zodazi gives back each decoder it replaced.\n"
                         : "zodazi is NOT installed (above).\n");
    else
        std::printf(done ? "zodazi is uninstalled.\n" : "zodazi is NOT wholly uninstalled (above); run this again.\n");
    return done ? 0 : Failed;
}
