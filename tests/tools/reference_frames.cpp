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

#include "kernels/converters.h"
#include "kernels/kernel_table.h"

namespace {

int Fail(const char* message) {
    std::fprintf(stderr, "reference_frames: %s\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7)
        return Fail("usage: reference_frames <yuy2|i420> <width> <height> <frames file> <rgb24|rgb555|rgb565> <output>");
    const bool yuy2 = std::strcmp(argv[1], "yuy2") == 0;
    if (!yuy2 && std::strcmp(argv[1], "i420") != 0) return Fail("the layout is yuy2 or i420");
    const long width = std::strtol(argv[2], nullptr, 10);
    const long height = std::strtol(argv[3], nullptr, 10);
    // The converters serve even sizes only (I420: both even).
    if (width < 2 || width > 32760 || width % 2 || height < 1 || height > 32766 || (!yuy2 && height % 2))
        return Fail("a width or height the converters do not serve");

    zodazi::FrameConverter converter = nullptr;
    int pixelBytes = 2;
    if (std::strcmp(argv[5], "rgb24") == 0) {
        converter = yuy2 ? zodazi::Yuy2ToRgb24TopDown : zodazi::I420ToRgb24TopDown;
        pixelBytes = 3;
    } else if (std::strcmp(argv[5], "rgb555") == 0) {
        converter = yuy2 ? zodazi::Yuy2ToRgb555TopDown : zodazi::I420ToRgb555TopDown;
    } else if (std::strcmp(argv[5], "rgb565") == 0 && yuy2) {
        converter = zodazi::Yuy2ToRgb565TopDown;
    } else {
        return Fail("the output is rgb24 or rgb555, or rgb565 for yuy2");
    }

    std::ifstream in(argv[4], std::ios::binary);
    if (!in) return Fail("cannot read the frames file");
    const std::vector<std::uint8_t> frames((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t frameBytes = yuy2 ? 2 * pixels : pixels * 3 / 2;
    if (frames.empty() || frames.size() % frameBytes != 0) return Fail("the file is not a whole number of frames");

    zodazi::ForceKernelLevel(zodazi::CpuLevel::Scalar);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(pixelBytes) + 3) / 4 * 4;
    const std::size_t outputBytes = rowBytes * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> output(frames.size() / frameBytes * outputBytes);
    for (std::size_t frame = 0; frame * frameBytes < frames.size(); ++frame)
        converter(frames.data() + frame * frameBytes, output.data() + frame * outputBytes,
                  static_cast<std::int32_t>(frameBytes), static_cast<std::int32_t>(width),
                  static_cast<std::int32_t>(height));

    std::ofstream out(argv[6], std::ios::binary);
    out.write(reinterpret_cast<const char*>(output.data()), static_cast<std::streamsize>(output.size()));
    if (!out) return Fail("cannot write the output file");
    return 0;
}
