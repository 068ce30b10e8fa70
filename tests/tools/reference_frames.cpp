// Converts a file of raw YUY2 or I420 frames with the scalar reference
// kernels, top row first, each row padded to a multiple of 4 bytes as
// bitmaps lay it out: what the driver must produce from the same frames.
// The Windows tests compare the frames they decode through the platform
// against this output.
//
//   reference_frames <yuy2|i420> <width> <height> <frames file> <rgb24|rgb555|rgb565> <output file>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "converters/converter_catalogue.h"
#include "kernels/kernel_table.h"

namespace {

int Fail(const char* message) {
    std::fprintf(stderr, "reference_frames: %s\n", message);
    return 2;
}

}  // namespace

// The output layouts the tool names, as the catalogue knows them.
bool OutputNamed(const char* name, zodazi::OutputLayout& output) {
    const struct {
        const char* name;
        zodazi::OutputLayout output;
    } names[] = {{"rgb24", zodazi::OutputLayout::Rgb24},
                 {"rgb555", zodazi::OutputLayout::Rgb555},
                 {"rgb565", zodazi::OutputLayout::Rgb565}};
    for (const auto& entry : names) {
        if (std::strcmp(name, entry.name) == 0) {
            output = entry.output;
            return true;
        }
    }
    return false;
}

int main(int argc, char** argv) {
    if (argc != 7)
        return Fail("usage: reference_frames <yuy2|i420> <width> <height> <frames file> <rgb24|rgb555|rgb565> <output>");
    const bool yuy2 = std::strcmp(argv[1], "yuy2") == 0;
    if (!yuy2 && std::strcmp(argv[1], "i420") != 0) return Fail("the layout is yuy2 or i420");
    const zodazi::InputLayout input = yuy2 ? zodazi::InputLayout::Yuy2 : zodazi::InputLayout::I420;
    const long width = std::strtol(argv[2], nullptr, 10);
    const long height = std::strtol(argv[3], nullptr, 10);
    if (!zodazi::FrameSizeServed(input, width, height)) return Fail("a width or height the converters do not serve");

    zodazi::OutputLayout layout;
    const zodazi::ConverterEntry* converter = OutputNamed(argv[5], layout) ? zodazi::FindConverter(input, layout, false)
                                                                           : nullptr;
    if (!converter) return Fail("the output is rgb24 or rgb555, or rgb565 for yuy2");

    std::ifstream in(argv[4], std::ios::binary);
    if (!in) return Fail("cannot read the frames file");
    const std::vector<std::uint8_t> frames((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::int32_t w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    const std::size_t frameBytes = zodazi::InputFrameBytes(input, w, h);
    if (frames.empty() || frames.size() % frameBytes != 0) return Fail("the file is not a whole number of frames");

    const std::size_t outputBytes = zodazi::OutputFrameBytes(layout, w, h);
    std::vector<std::uint8_t> output(frames.size() / frameBytes * outputBytes);
    for (std::size_t frame = 0; frame * frameBytes < frames.size(); ++frame)
        converter->convert(zodazi::SelectKernels(zodazi::CpuLevel::Scalar), frames.data() + frame * frameBytes,
                           output.data() + frame * outputBytes, static_cast<std::int32_t>(frameBytes), w, h);

    std::ofstream out(argv[6], std::ios::binary);
    out.write(reinterpret_cast<const char*>(output.data()), static_cast<std::streamsize>(output.size()));
    if (!out) return Fail("cannot write the output file");
    return 0;
}
