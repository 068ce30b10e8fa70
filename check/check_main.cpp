// zodazi-check: tells a user, with nothing to install, whether the zodazi
// video decompressor is installed for programs of this program's
// architecture and works on this processor. It asks the compression manager
// for a YUY2 and an I420 decompressor the two ways programs do (ICLocate by
// format, ICOpen by the FOURCC handler) and says which driver answers and,
// where zodazi replaced another, which one uninstalling gives back; decodes
// built-in frames into every output through zodazi and compares them byte
// for byte; and prints the row level this processor gets and the frames per
// second at 1920x1080. The report fits the 80x25 console a double-click
// opens, its verdict last; /list first lists every installed decompressor.
//
// Exit code 0 only when zodazi answers both ways for both inputs and every
// frame is right; 1 otherwise; 2 for a command line it does not know.
#include <cstdio>
#include <string>
#include <vector>

#include "check/built_in_frames.h"
#include "check/decode_speed.h"
#include "check/installed_decompressors.h"
#include "check/report_line.h"
#include "client/client_formats.h"
#include "kernels/kernel_table.h"
#include "setup/replaced_decoders.h"
#include "setup/windows_registry.h"
#include "zodazi_release.h"

namespace {

using zodazi::InputLayout;

constexpr int NotWorking = 1;
constexpr int Usage = 2;

const std::string Bits = sizeof(void*) == 8 ? "64" : "32";
const std::string Programs = Bits + "-bit programs";
constexpr check::FrameSize TimedSize = {1920, 1080};

void ListDecompressors() {
    check::PrintLine("Video decompressors installed for " + Programs + ":");
    for (const check::Decompressor& found : check::InstalledDecompressors()) {
        char line[512];
        std::snprintf(line, sizeof line, "  %-10s %-28s %s", found.handler.c_str(),
                      found.description.empty() ? "(does not open)" : found.description.c_str(),
                      found.driver.c_str());
        check::PrintLine(line);
    }
    check::PrintLine("");
}

// Who answers one way of asking; true when it is zodazi. `nobody` says why
// nothing answered.
bool Report(const std::string& way, HIC codec, const std::string& nobody) {
    const bool zodazi = codec && check::IsZodazi(codec);
    const std::string who = !codec ? nobody : zodazi ? "zodazi, " + check::NameOf(codec)
                                                     : "another decompressor: " + check::NameOf(codec);
    char line[512];
    std::snprintf(line, sizeof line, "  %-30s %s", way.c_str(), who.c_str());
    check::PrintLine(line);
    return zodazi;
}

// The input's registration in this program's registry view.
setup::InputRegistration RegistrationOf(const zodazi::InputFormat& format) {
    const setup::WindowsRegistryView ownView(0);
    for (const setup::InputRegistration& registration : setup::Registrations(ownView))
        if (registration.input == std::string(format.name)) return registration;
    return setup::InputRegistration{format.name, false, true, std::nullopt};
}

// Why ICOpen of the handler found nothing: what its value names, if any.
std::string WhyNothingOpens(const zodazi::InputFormat& format, const setup::InputRegistration& registration) {
    const std::string handler = std::string("vidc.") + format.name;
    if (registration.zodazi) return "nothing: " + handler + " names zodazi.dll, which does not open";
    if (registration.replaced)
        return "nothing: " + handler + " names " + setup::Printable(registration.replaced->driver);
    return "nothing";
}

// What uninstalling zodazi gives back, where zodazi holds the input's
// driver value.
void ReportReplaced(const zodazi::InputFormat&, const setup::InputRegistration& registration) {
    if (!registration.zodazi) return;
    check::PrintLine(check::WhatUninstallingGivesBack(registration));
}

// The decompressors a program gets for the input; the one to decode with
// (zodazi, preferring the one ICLocate found) or null.
struct Answers {
    HIC located = nullptr, opened = nullptr;
    bool bothZodazi = false;
    bool another = false;  // a decompressor other than zodazi answered
    HIC Zodazi() const {
        if (located && check::IsZodazi(located)) return located;
        if (opened && check::IsZodazi(opened)) return opened;
        return nullptr;
    }
};

Answers Ask(const zodazi::InputFormat& format) {
    const check::FrameSize size = check::CheckedSizes[0];
    BITMAPINFOHEADER in = client::InputHeader(format.layout, size.width, size.rows);
    BITMAPINFOHEADER out = client::OutputFormatFor(zodazi::OutputLayout::Rgb24, size.width, size.rows).header;
    const std::string name = format.name;
    Answers answers;
    answers.located = ICLocate(ICTYPE_VIDEO, 0, &in, &out, ICMODE_DECOMPRESS);
    answers.opened = ICOpen(ICTYPE_VIDEO, in.biCompression, ICMODE_DECOMPRESS);
    const setup::InputRegistration registration = RegistrationOf(format);
    const bool located = Report(name + ", by ICLocate:", answers.located, "nothing");
    const bool opened =
        Report(name + ", by ICOpen of vidc." + name + ":", answers.opened, WhyNothingOpens(format, registration));
    ReportReplaced(format, registration);
    answers.bothZodazi = located && opened;
    answers.another = (answers.located && !located) || (answers.opened && !opened);
    return answers;
}

const char* OrientationText(zodazi::Orientation orientation) {
    switch (orientation) {
        case zodazi::Orientation::BottomUp: return "bottom-up ";
        case zodazi::Orientation::TopDown: return "top-down ";
        case zodazi::Orientation::Either: return "";
    }
    return "";
}

// Every conversion of the input, checked and then timed: one line for each
// output, its orientations side by side.
bool DecodeBuiltInFrames(InputLayout input, HIC codec) {
    bool right = true;
    std::vector<bool> reported(zodazi::ConversionCount, false);
    for (std::size_t i = 0; i < zodazi::ConversionCount; ++i) {
        const zodazi::Conversion& first = zodazi::Conversions[i];
        if (first.input != input || !client::ServedWithoutQuirk(first) || reported[i]) continue;
        std::string results, faults;
        for (std::size_t j = i; j < zodazi::ConversionCount; ++j) {
            const zodazi::Conversion& conversion = zodazi::Conversions[j];
            if (conversion.input != input || conversion.output != first.output ||
                !client::ServedWithoutQuirk(conversion))
                continue;
            reported[j] = true;
            const std::string fault = check::CheckConversion(codec, conversion);
            if (!fault.empty()) {
                faults += std::string(" ") + OrientationText(conversion.orientation) + fault;
                continue;
            }
            char speed[64];
            std::snprintf(speed, sizeof speed, "  %s%5.0f fps", OrientationText(conversion.orientation),
                          check::FramesPerSecond(codec, conversion, TimedSize));
            results += speed;
        }
        char line[512];
        const std::string name = std::string(zodazi::FormatOf(input).name) + " -> " + zodazi::NameOf(first.output);
        std::snprintf(line, sizeof line, "  %-16s %s", name.c_str(),
                      faults.empty() ? ("right" + results).c_str() : ("WRONG" + faults).c_str());
        check::PrintLine(line);
        right = faults.empty() && right;
    }
    return right;
}

// Started from Explorer the console closes with the program: keep it open
// until the user has read it. Started from a prompt, the prompt shares it.
void HoldOwnConsole() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) return;
    std::printf("Press Enter to close this window.");
    std::fflush(stdout);
    std::getchar();
}

int Check(bool list) {
    check::PrintLine("zodazi-check " ZODAZI_VERSION_TEXT ", " + Bits + "-bit: the " ZODAZI_DESCRIPTION " for " +
                     Programs);
    if (list) {
        check::PrintLine("");
        ListDecompressors();
    } else {
        check::PrintLine("(with /list: every video decompressor installed)");
        check::PrintLine("");
    }

    check::PrintLine("What " + Programs + " get when they ask for a decompressor:");
    std::vector<Answers> answers;
    bool installed = true, another = false;
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        answers.push_back(Ask(format));
        installed = answers.back().bothZodazi && installed;
        another = answers.back().another || another;
    }

    check::PrintLine("");
    check::PrintLine(std::string("Row level this processor gets: ") + zodazi::CpuLevelName(zodazi::DetectedCpuLevel()) +
                     " (whether or not zodazi is installed)");
    check::PrintLine("");

    bool right = true;
    check::PrintLine("Built-in frames decoded by zodazi, compared byte for byte; fps at 1920x1080:");
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const zodazi::InputFormat& format = zodazi::InputFormats[i];
        if (HIC codec = answers[i].Zodazi()) {
            right = DecodeBuiltInFrames(format.layout, codec) && right;
        } else {
            check::PrintLine(std::string("  ") + format.name + ": nothing decoded, zodazi does not answer for it");
            right = false;
        }
    }
    for (const Answers& answer : answers) {
        if (answer.located) ICClose(answer.located);
        if (answer.opened) ICClose(answer.opened);
    }

    check::PrintLine("");
    if (installed && right) {
        check::PrintLine("zodazi-check: zodazi is installed for " + Programs + " and decodes right.");
        return 0;
    }
    if (another)
        check::PrintLine("zodazi-check: zodazi is NOT what " + Programs + " get: another decompressor answers.");
    else if (!installed)
        check::PrintLine("zodazi-check: zodazi is NOT installed for " + Programs + " (above).");
    else
        check::PrintLine("zodazi-check: zodazi is installed for " + Programs + " but decodes WRONG (above).");
    return NotWorking;
}

}  // namespace

int main(int argc, char** argv) {
    const bool list = argc == 2 && std::string(argv[1]) == "/list";
    if (argc > 2 || (argc == 2 && !list)) {
        std::printf("usage: zodazi-check%s [/list]\n", Bits.c_str());
        return Usage;
    }
    const int status = Check(list);
    HoldOwnConsole();
    return status;
}
