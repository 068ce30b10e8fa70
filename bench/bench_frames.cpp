/*
 * Generates one synthetic picture and stores it in both source layouts. The planar I420 frame is
 * made first, and the packed YUY2 frame is then assembled from its samples, so both carry the same
 * luma and chroma. Each frame starts a new noise source and draws from it in loop order, so the
 * contents depend on the size alone and changing a loop changes the picture.
 */
#include "bench/bench_frames.h"

namespace zodazi_bench {

namespace {

// A fixed sequence, so that every run converts the same pictures.
class NoiseSource {
public:
    int Next(int span) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % static_cast<std::uint32_t>(span));
    }

private:
    std::uint32_t state = 0x2545F491;
};

// Gradients with noise, inside the studio range, so that the peers and we
// convert values no clamp decides.
std::uint8_t Sample(int ramp, int span, int low, int high, NoiseSource& noise) {
    // Luma calls this with span 512 and range 16 to 235: a ramp of 256 gives 16 + 256 * 219 / 512
    // = 125, and noise of -4 to 4 makes it 121 to 129. At ramp 0 the noise could reach 12, which
    // the clamp lifts to 16.
    const int value = low + ramp % span * (high - low) / span + noise.Next(9) - 4;
    return static_cast<std::uint8_t>(value < low ? low : value > high ? high : value);
}

}  // namespace

BenchFrames::BenchFrames(int width, int height)
    : width(width),
      height(height),
      yuy2(2 * static_cast<std::size_t>(width) * height),
      i420(static_cast<std::size_t>(width) * height * 3 / 2) {
    NoiseSource noise;
    std::uint8_t* luma = i420.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luma[static_cast<std::size_t>(y) * width + x] = Sample(x + y, 512, 16, 235, noise);

    const int chromaWidth = width / 2;
    std::uint8_t* cb = i420.data() + LumaSize();
    std::uint8_t* cr = cb + LumaSize() / 4;
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < chromaWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * chromaWidth + x;
            cb[at] = Sample(x, 200, 16, 240, noise);
            cr[at] = Sample(y + 100, 150, 16, 240, noise);
        }

    std::uint8_t* packed = yuy2.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2, packed += 4) {
            // Two rows share one chroma row: at width 640, pixel (10, 3) reads chroma sample 1 *
            // 320 + 5 = 325.
            const std::size_t chroma = static_cast<std::size_t>(y / 2) * chromaWidth + x / 2;
            packed[0] = luma[static_cast<std::size_t>(y) * width + x];
            packed[1] = cb[chroma];
            packed[2] = luma[static_cast<std::size_t>(y) * width + x + 1];
            packed[3] = cr[chroma];
        }
}

}  // namespace zodazi_bench
