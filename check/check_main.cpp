// zodazi-check: tells a user, with nothing to install, whether the zodazi
// video decompressor is installed for programs of this program's
// architecture and works on this processor. It lists the installed video
// decompressors, asks the compression manager for a YUY2 and an I420
// decompressor the two ways programs do (ICLocate by format, ICOpen by the
// FOURCC handler), decodes built-in frames into every output through the
// one it gets, compares them byte for byte, and prints the row level the
// driver uses here and the frames per second at 1920x1080.
//
// Exit code 0 only when zodazi answers both ways for both inputs and every
// frame is right; 1 otherwise.
#include <cstdio>
#include <string>

#include "check/built_in_frames.h"
#include "check/decode_speed.h"
#include "check/installed_decompressors.h"
#include "client/client_formats.h"
#include "kernels/kernel_table.h"
#include "zodazi_release.h"

namespace {

using zodazi::InputLayout;

const char* const Bits = sizeof(void*) == 8 ? "64" : "32";
constexpr check::FrameSize TimedSize = {1920, 1080};
const InputLayout Inputs[] = {InputLayout::Yuy2, InputLayout::I420};

void ListDecompressors() {
    std::printf("Video decompressors installed for %s-bit programs:\n", Bits);
    for (const check::Decompressor& found : check::InstalledDecompressors())
        std::printf("  %-10s %-28s %s\n", found.handler.c_str(),
                    found.description.empty() ? "(does not open)" : found.description.c_str(), found.driver.c_str());
    std::printf("\n");
}

// Who answers one way of asking; true when it is zodazi.
bool Report(const char* way, HIC codec) {
    const bool zodazi = codec && check::IsZodazi(codec);
    const std::string who =
        !codec ? "nothing" : zodazi ? "zodazi" : "another decompressor: " + check::DescriptionOf(codec);
    std::printf("  %-36s %s\n", way, who.c_str());
    return zodazi;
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

Answers Ask(InputLayout input) {
    const check::FrameSize size = check::CheckedSizes[0];
    BITMAPINFOHEADER in = client::InputHeader(input, size.width, size.rows);
    BITMAPINFOHEADER out = client::OutputFormatFor(zodazi::OutputLayout::Rgb24, size.width, size.rows).header;
    const std::string name = zodazi::FormatOf(input).name;
    Answers answers;
    answers.located = ICLocate(ICTYPE_VIDEO, 0, &in, &out, ICMODE_DECOMPRESS);
    answers.opened = ICOpen(ICTYPE_VIDEO, in.biCompression, ICMODE_DECOMPRESS);
    const bool located = Report((name + " input, by ICLocate:").c_str(), answers.located);
    const bool opened = Report((name + " input, by ICOpen of vidc." + name + ":").c_str(), answers.opened);
    answers.bothZodazi = located && opened;
    answers.another = (answers.located && !located) || (answers.opened && !opened);
    return answers;
}

// Every conversion of the input: its frames checked, then timed.
bool DecodeBuiltInFrames(InputLayout input, HIC codec) {
    bool right = true;
    for (const zodazi::Conversion& conversion : zodazi::Conversions) {
        if (conversion.input != input || !client::ServedWithoutQuirk(conversion)) continue;
        const std::string fault = check::CheckConversion(codec, conversion);
        const std::string name = client::ConversionText(conversion);
        if (!fault.empty()) {
            std::printf("  %-26s WRONG: %s\n", name.c_str(), fault.c_str());
            right = false;
            continue;
        }
        std::printf("  %-26s right  %6.0f fps\n", name.c_str(), check::FramesPerSecond(codec, conversion, TimedSize));
    }
    return right;
}

// Started from Explorer the console closes with the program: keep it open
// until the user has read it. Started from a prompt, the prompt shares it.
void HoldOwnConsole() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) return;
    std::printf("\nPress Enter to close this window.\n");
    std::fflush(stdout);
    std::getchar();
}

int Check() {
    std::printf("zodazi-check %s, %s-bit: is the %s installed for %s-bit programs, and does it work?\n\n",
                ZODAZI_VERSION_TEXT, Bits, ZODAZI_DESCRIPTION, Bits);
    ListDecompressors();

    std::printf("What programs get when they ask for a decompressor:\n");
    Answers answers[2];
    bool installed = true, another = false;
    for (int i = 0; i < 2; ++i) {
        answers[i] = Ask(Inputs[i]);
        installed = answers[i].bothZodazi && installed;
        another = answers[i].another || another;
    }

    const zodazi::CpuLevel level = zodazi::DetectedCpuLevel();
    std::printf("\nRow level this processor gets: %s\n\n", zodazi::CpuLevelName(level));

    bool right = true;
    std::printf("Built-in frames (262x6, 1920x1080) decoded by zodazi and compared byte for byte;\n"
                "frames per second at 1920x1080 on one thread:\n");
    for (int i = 0; i < 2; ++i) {
        if (HIC codec = answers[i].Zodazi()) {
            right = DecodeBuiltInFrames(Inputs[i], codec) && right;
        } else {
            std::printf("  %s: nothing decoded, zodazi does not answer for it\n", zodazi::FormatOf(Inputs[i]).name);
            right = false;
        }
    }
    for (const Answers& answer : answers) {
        if (answer.located) ICClose(answer.located);
        if (answer.opened) ICClose(answer.opened);
    }

    std::printf("\n");
    if (installed && right) {
        std::printf("zodazi-check: zodazi is installed for %s-bit programs and decodes every frame right.\n", Bits);
        return 0;
    }
    if (another)
        std::printf("zodazi-check: zodazi is NOT installed for %s-bit programs as they look for it: another "
                    "decompressor answers first (above).\n",
                    Bits);
    else if (!installed)
        std::printf("zodazi-check: zodazi is NOT installed for %s-bit programs (above).\n", Bits);
    else
        std::printf("zodazi-check: zodazi is installed for %s-bit programs but decodes WRONG frames (above).\n", Bits);
    return 1;
}

}  // namespace

int main() {
    const int status = Check();
    HoldOwnConsole();
    return status;
}
