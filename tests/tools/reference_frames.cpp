// Converts a file of raw YUY2 or I420 frames with the scalar reference
// kernels, top row first, each row padded to a multiple of 4 bytes as
// bitmaps lay it out: what the driver must produce from the same frames.
// The Windows tests compare the frames they decode through the platform
// against this output.
//
//   reference_frames <yuy2|i420> <width> <height> <frames file> <rgb24|rgb555|rgb565> <output file>
//   reference_frames --outputs <yuy2|i420>
//   reference_frames --layouts
//   reference_frames --ffmpeg-format <yuy2|i420>
// The second form names the pixel outputs the driver converts the layout
// into, one a line, in lower case: the outputs of the first form there are;
// the third names the input layouts the same way; the fourth ffmpeg's name of
// the layout's pixel format.
#include <ctype.h>
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converters/conversion_table.h"
#include "converters/table_converters.h"
#include "kernels/kernel_table.h"

namespace {

int Fail(const char* message) {
    std::fprintf(stderr, "reference_frames: %s\n", message);
    return 2;
}

const zodazi::InputFormat* InputNamed(const char* name) {
    for (const zodazi::InputFormat& format : zodazi::InputFormats)
        if (strcasecmp(name, format.name) == 0) return &format;
    return nullptr;
}

// The top-down conversion of `input` into the pixel output named (the copy
// has no reference of its own: it is the frames file).
const zodazi::Conversion* ConversionNamed(const zodazi::InputFormat& input, const char* name) {
    for (const zodazi::OutputFormat& output : zodazi::OutputFormats)
        if (!zodazi::Copies(input.layout, output.layout) && strcasecmp(name, output.name) == 0)
            return zodazi::FindConversion(input.layout, output.layout, false);
    return nullptr;
}

void PrintLowerCase(const char* name) {
    for (const char* c = name; *c; ++c) std::putchar(tolower(static_cast<unsigned char>(*c)));
    std::putchar('\n');
}

int PrintOutputs(const zodazi::InputFormat& input) {
    for (const zodazi::OutputFormat& output : zodazi::OutputFormats)
        if (ConversionNamed(input, output.name)) PrintLowerCase(output.name);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--layouts") {
        for (const zodazi::InputFormat& input : zodazi::InputFormats) PrintLowerCase(input.name);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--ffmpeg-format") {
        const zodazi::InputFormat* input = InputNamed(argv[2]);
        if (!input) return Fail("the layout is yuy2 or i420");
        std::printf("%s\n", input->ffmpegName);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--outputs") {
        const zodazi::InputFormat* input = InputNamed(argv[2]);
        return input ? PrintOutputs(*input) : Fail("the layout is yuy2 or i420");
    }
    if (argc != 7)
        return Fail("usage: reference_frames <yuy2|i420> <width> <height> <frames file> <rgb24|rgb555|rgb565> <output>");
    const zodazi::InputFormat* input = InputNamed(argv[1]);
    if (!input) return Fail("the layout is yuy2 or i420");
    const long width = std::strtol(argv[2], nullptr, 10);
    const long height = std::strtol(argv[3], nullptr, 10);
    if (!input->Serves(width, height)) return Fail("a width or height the converters do not serve");

    const zodazi::Conversion* conversion = ConversionNamed(*input, argv[5]);
    if (!conversion) return Fail("no such output of the layout (--outputs names them)");

    std::ifstream in(argv[4], std::ios::binary);
    if (!in) return Fail("cannot read the frames file");
    const std::vector<std::uint8_t> frames((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::int32_t w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    const std::size_t frameBytes = static_cast<std::size_t>(input->FrameBytes(w, h));
    if (frames.empty() || frames.size() % frameBytes != 0) return Fail("the file is not a whole number of frames");

    const std::size_t outputBytes = conversion->FrameBytes(w, h);
    std::vector<std::uint8_t> output(frames.size() / frameBytes * outputBytes);
    const zodazi::FrameConverter convert = zodazi::ConverterOf(*conversion);
    for (std::size_t frame = 0; frame * frameBytes < frames.size(); ++frame)
        convert(zodazi::SelectKernels(zodazi::CpuLevel::Scalar), frames.data() + frame * frameBytes,
                output.data() + frame * outputBytes, static_cast<std::int32_t>(frameBytes), w, h);

    std::ofstream out(argv[6], std::ios::binary);
    out.write(reinterpret_cast<const char*>(output.data()), static_cast<std::streamsize>(output.size()));
    if (!out) return Fail("cannot write the output file");
    return 0;
}
