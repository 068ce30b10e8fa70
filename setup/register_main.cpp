// zodazi-register: the registration step of zodazi's installers, which the
// setup program and the .inf run. It registers zodazi.dll for YUY2 and I420
// in the registry views named, recording first what it replaces, and gives
// that back on uninstall (setup/replaced_decoders.h has the rules).
//
//   zodazi-register install|uninstall|show 64|32...
//
// "64" and "32" name the views of 64-bit and 32-bit programs. "show" prints
// the decoders an install replaces, which are those an uninstall gives back.
// Exit code 0 when done, 1 when a registry change failed (the lines say
// which), 2 for a command line it does not know.
#include <cstdio>
#include <string>
#include <vector>

#include "setup/replaced_decoders.h"
#include "setup/windows_registry.h"
#include "zodazi_release.h"

namespace {

constexpr int Failed = 1;
constexpr int Usage = 2;

int PrintUsage() {
    std::printf("usage: zodazi-register install|uninstall|show 64|32...\n");
    return Usage;
}

std::u16string Description() {
    std::u16string text;
    for (const char* c = ZODAZI_DESCRIPTION; *c; ++c) text.push_back(static_cast<unsigned char>(*c));
    return text;
}

void Show(const std::vector<setup::ProgramsView>& views) {
    std::printf("zodazi replaces these decoders, and uninstalling zodazi gives them back:\n");
    for (const setup::ProgramsView& programs : views) {
        const setup::WindowsRegistryView view(programs.viewFlag);
        for (const setup::InputRegistration& registration : setup::Registrations(view))
            std::printf("  %s, %s: %s\n", programs.Label().c_str(), registration.input,
                        registration.replaced ? setup::NameOf(*registration.replaced).c_str() : "none");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return PrintUsage();
    const std::string command = argv[1];
    if (command != "install" && command != "uninstall" && command != "show") return PrintUsage();
    std::vector<setup::ProgramsView> views;
    for (int i = 2; i < argc; ++i) {
        const std::string bits = argv[i];
        if (bits != "64" && bits != "32") return PrintUsage();
        setup::ProgramsView view;
        if (!setup::ViewOf(std::stoi(bits), view)) {
            std::printf("zodazi-register: this is 32-bit Windows, which has no 64-bit programs\n");
            return Usage;
        }
        views.push_back(view);
    }

    if (command == "show") {
        Show(views);
        return 0;
    }
    bool done = true;
    for (const setup::ProgramsView& programs : views) {
        setup::WindowsRegistryView view(programs.viewFlag);
        std::vector<std::string> report;
        done = (command == "install" ? setup::Install(view, programs.Label(), Description(), report)
                                     : setup::Uninstall(view, programs.Label(), report)) &&
               done;
        for (const std::string& line : report) std::printf("%s\n", line.c_str());
    }
    if (done && command == "install") std::printf("Uninstalling zodazi gives back each decoder it replaced.\n");
    return done ? 0 : Failed;
}
