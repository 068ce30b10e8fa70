// Compares the picture a window shows on screen with what the frame must
// decode to, pixel by pixel over the whole picture, and prints how many
// pixels differ, in how many rows, and the first of them.
//
//   screen_compare <screen.ppm> <x> <y> <reference file> <width> <height> <frame> <tolerance>
//
// The screenshot is a binary PPM of the whole screen; the picture's top-left
// pixel sits at x, y. The reference file holds 24-bit frames as
// reference_frames writes them: blue, green, red, top row first, each row
// padded to a multiple of 4 bytes.
// A pixel differs when one of its channels is more than `tolerance` off.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "screen_compare: %s\n", message.c_str());
    return 2;
}

struct Screen {
    long width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// Binary PPM ("P6") with 8-bit samples, as ImageMagick writes it.
bool ReadPpm(const char* path, Screen& screen) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    long maxValue = 0;
    if (!(in >> magic >> screen.width >> screen.height >> maxValue) || magic != "P6" || maxValue != 255 ||
        screen.width <= 0 || screen.height <= 0)
        return false;
    in.get();  // the one whitespace byte before the samples
    screen.rgb.resize(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height) * 3);
    in.read(reinterpret_cast<char*>(screen.rgb.data()), static_cast<std::streamsize>(screen.rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == screen.rgb.size();
}

long Number(const char* text) { return std::strtol(text, nullptr, 10); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 9)
        return Fail("usage: screen_compare <screen.ppm> <x> <y> <reference> <width> <height> <frame> <tolerance>");
    Screen screen;
    if (!ReadPpm(argv[1], screen)) return Fail(std::string("cannot read a binary PPM from ") + argv[1]);
    const long x = Number(argv[2]), y = Number(argv[3]);
    const long width = Number(argv[5]), height = Number(argv[6]);
    const long frame = Number(argv[7]), tolerance = Number(argv[8]);
    if (width <= 0 || height <= 0 || frame < 0 || tolerance < 0) return Fail("a size, frame or tolerance out of range");
    if (x < 0 || y < 0 || x + width > screen.width || y + height > screen.height)
        return Fail("the picture at " + std::to_string(x) + "," + std::to_string(y) + " does not fit on the " +
                    std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen");

    std::ifstream in(argv[4], std::ios::binary);
    const std::vector<std::uint8_t> reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    const std::size_t frameBytes = rowBytes * static_cast<std::size_t>(height);
    if (reference.size() % frameBytes != 0 || reference.size() / frameBytes <= static_cast<std::size_t>(frame))
        return Fail(std::string(argv[4]) + " holds no frame " + std::to_string(frame) + " of " +
                    std::to_string(width) + "x" + std::to_string(height));
    const std::uint8_t* expected = reference.data() + static_cast<std::size_t>(frame) * frameBytes;

    long differing = 0, rowsDiffering = 0, largest = 0, shown = 0;
    for (long row = 0; row < height; ++row) {
        bool rowDiffers = false;
        for (long column = 0; column < width; ++column) {
            const std::uint8_t* want =
                expected + static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(column) * 3;
            const std::uint8_t* got =
                screen.rgb.data() + (static_cast<std::size_t>(y + row) * screen.width + x + column) * 3;
            // The reference is blue, green, red; the screenshot red, green, blue.
            long worst = 0;
            for (int channel = 0; channel < 3; ++channel)
                worst = std::max(worst, std::labs(static_cast<long>(got[channel]) - want[2 - channel]));
            largest = std::max(largest, worst);
            if (worst <= tolerance) continue;
            rowDiffers = true;
            ++differing;
            if (shown++ < 5)
                std::printf("screen_compare: row %ld column %ld shows %d,%d,%d, expected %d,%d,%d\n", row, column,
                            got[0], got[1], got[2], want[2], want[1], want[0]);
        }
        rowsDiffering += rowDiffers;
    }
    const long pixels = width * height;
    if (differing == 0) {
        std::printf("screen_compare: all %ld pixels of the %ldx%ld picture match (largest channel difference %ld)\n",
                    pixels, width, height, largest);
        return 0;
    }
    std::printf("screen_compare: %ld of %ld pixels differ by more than %ld, in %ld of %ld rows "
                "(largest channel difference %ld)\n",
                differing, pixels, tolerance, rowsDiffering, height, largest);
    return 1;
}
