// zodazi-check: tells a user, with nothing to install, whether the zodazi
// video decompressor is installed for programs of this program's
// architecture and works on this processor. It asks the compression manager
// for a decompressor of each input layout the two ways programs do
// (ICLocate by format, ICOpen by the FOURCC handler) and says which driver
// answers and, where zodazi replaced another, which one uninstalling gives
// back; decodes built-in frames of every conversion through zodazi and
// compares them byte for byte; and prints the row level this processor gets
// and the frames per second at 1920x1080. The report fits the 80x25 console
// a double-click opens, its verdict last, with room for the layouts the
// table may gain: an input takes a line or two and a column of the decoded
// frames' table, an output a row of it. /list first lists every installed
// decompressor.
//
// Exit code 0 only when zodazi answers both ways for every input and every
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

// Who answered one way of asking; `nobody` says why nothing answered.
std::string Who(HIC codec, const std::string& nobody) {
    if (!codec) return nobody;
    return check::IsZodazi(codec) ? "zodazi, " + check::NameOf(codec) : "another decompressor: " + check::NameOf(codec);
}

// Prints who answers one way, or both ways, of asking; true when it is
// zodazi.
bool Report(const std::string& way, HIC codec, const std::string& nobody) {
    char line[512];
    std::snprintf(line, sizeof line, "  %-30s %s", way.c_str(), Who(codec, nobody).c_str());
    check::PrintLine(line);
    return codec && check::IsZodazi(codec);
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
    const std::string byLocate = name + ", by ICLocate", byOpen = "ICOpen of vidc." + name;
    const std::string nobodyOpens = WhyNothingOpens(format, registration);
    bool located = false, opened = false;
    // One line when both ways find the same: the usual report, whether
    // zodazi is installed or not.
    if (Who(answers.located, "nothing") == Who(answers.opened, nobodyOpens)) {
        located = opened = Report(byLocate + " and ICOpen:", answers.located, "nothing");
    } else {
        located = Report(byLocate + ":", answers.located, "nothing");
        opened = Report(name + ", by " + byOpen + ":", answers.opened, nobodyOpens);
    }
    ReportReplaced(format, registration);
    answers.bothZodazi = located && opened;
    answers.another = (answers.located && !located) || (answers.opened && !opened);
    return answers;
}

const char* OrientationText(zodazi::Orientation orientation) {
    switch (orientation) {
        case zodazi::Orientation::BottomUp: return "bottom-up";
        case zodazi::Orientation::TopDown: return "top-down";
        case zodazi::Orientation::Either: return "";
    }
    return "";
}

// A column of the decoded frames' table: "ok" and the frames per second of
// each orientation, bottom-up first, fit it with a space to spare.
constexpr int CellWidth = 16;
constexpr int OutputNameWidth = 8;

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The conversions of `input` into `output`, checked and then timed: the
// cell of the table that says so, and a line for each fault for below it.
std::string DecodeCell(InputLayout input, zodazi::OutputLayout output, HIC codec, std::vector<std::string>& faults) {
    std::string speeds;
    bool any = false, wrong = false;
    for (const zodazi::Conversion& conversion : zodazi::Conversions) {
        if (conversion.input != input || conversion.output != output || !client::ServedWithoutQuirk(conversion))
            continue;
        any = true;
        if (!codec) continue;
        const std::string fault = check::CheckConversion(codec, conversion);
        if (!fault.empty()) {
            wrong = true;
            const std::string orientation = OrientationText(conversion.orientation);
            faults.push_back(std::string("  ") + zodazi::NameOf(input) + " -> " + zodazi::NameOf(output) +
                             (orientation.empty() ? "" : " " + orientation) + ": " + fault);
            continue;
        }
        char speed[32];
        std::snprintf(speed, sizeof speed, "%s%.0f", speeds.empty() ? "" : "/",
                      check::FramesPerSecond(codec, conversion, TimedSize));
        speeds += speed;
    }
    if (!any) return "-";
    if (!codec) return "not decoded";
    return wrong ? "WRONG" : "ok " + speeds;
}

// Every conversion of the table through zodazi: a row for each output, a
// column for each input, "ok" where its frames decoded right, the faults
// below. `codecs` is by input layout,
// null where zodazi does not answer.
bool DecodeBuiltInFrames(const std::vector<HIC>& codecs) {
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < codecs.size(); ++i)
        if (!codecs[i])
            notes.push_back(std::string("  ") + zodazi::InputFormats[i].name +
                            ": nothing decoded, zodazi does not answer for it");
    // With no input to decode, the table would say nothing but that.
    if (notes.size() == codecs.size()) {
        for (const std::string& note : notes) check::PrintLine(note);
        return false;
    }
    std::string heading = Padded("", 2 + OutputNameWidth);
    for (const zodazi::InputFormat& input : zodazi::InputFormats) heading += Padded(input.name, CellWidth);
    check::PrintLine(heading.substr(0, heading.find_last_not_of(' ') + 1));
    for (const zodazi::OutputFormat& output : zodazi::OutputFormats) {
        std::string line = "  " + Padded(output.name, OutputNameWidth);
        for (const zodazi::InputFormat& input : zodazi::InputFormats)
            line += Padded(DecodeCell(input.layout, output.layout, codecs[zodazi::LayoutIndex(input.layout)], notes),
                           CellWidth);
        check::PrintLine(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    for (const std::string& note : notes) check::PrintLine(note);
    return notes.empty();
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

    check::PrintLine("Built-in frames by zodazi, byte for byte; fps at 1920x1080 bottom-up/top-down:");
    std::vector<HIC> codecs;
    for (const Answers& answer : answers) codecs.push_back(answer.Zodazi());
    const bool right = DecodeBuiltInFrames(codecs);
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
