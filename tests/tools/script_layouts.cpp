// Prints scripts/layouts.sh from the conversion table: the layouts make play
// and make demo name, so that the scripts follow the table. The test
// script_layouts fails while the file differs from this program's output.
#include <ctype.h>

#include <cstdio>
#include <string>

#include "kernels/layouts.h"

namespace {

std::string Lower(const char* name) {
    std::string text;
    for (const char* c = name; *c; ++c) text += static_cast<char>(tolower(static_cast<unsigned char>(*c)));
    return text;
}

}  // namespace

int main() {
    std::printf("# The conversion table's layouts as the scripts name them, in its order.\n"
                "# Written by build/native/tests/script_layouts; the test script_layouts\n"
                "# fails while this file differs from what it prints.\n"
                "# shellcheck shell=bash disable=SC2034  # for the scripts that source this\n");
    std::string inputs, outputs, formats;
    for (const zodazi::InputFormat& input : zodazi::InputFormats) {
        const std::string name = Lower(input.name);
        inputs += (inputs.empty() ? "" : " ") + name;
        formats += (formats.empty() ? "" : " ") + ("[" + name + "]=") + input.ffmpegName;
    }
    for (const zodazi::OutputFormat& output : zodazi::OutputFormats)
        outputs += (outputs.empty() ? "" : " ") + Lower(output.name);
    std::printf("zodazi_inputs=(%s)\n", inputs.c_str());
    std::printf("zodazi_outputs=(%s)\n", outputs.c_str());
    std::printf("# ffmpeg's pixel format of each input\n");
    std::printf("declare -A zodazi_ffmpeg_formats=(%s)\n", formats.c_str());
    return 0;
}
