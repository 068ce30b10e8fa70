// How far the fixed-point colour model lies from exact BT.601 limited range,
// measured over every input: the figures the README states, so that a
// change of the constants is seen there too. The kernels equal the
// reference formula for every (Y, U, V) (colour_model_test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/yuv_reference.h"

namespace {

// Exact BT.601 from studio-range Y'CbCr, rounded and clamped to a byte.
reference::Rgb ExactRgb(int y, int u, int v) {
    constexpr double Kr = 0.299, Kb = 0.114, Kg = 1 - Kr - Kb;
    const double luma = 255.0 / 219 * (y - 16), cb = 255.0 / 224 * (u - 128), cr = 255.0 / 224 * (v - 128);
    const auto byte = [](double x) { return reference::Clamp(static_cast<int>(std::lround(x))); };
    return {byte(luma + 2 * (1 - Kr) * cr), byte(luma - 2 * (1 - Kb) * Kb / Kg * cb - 2 * (1 - Kr) * Kr / Kg * cr),
            byte(luma + 2 * (1 - Kb) * cb)};
}

struct Errors {
    int largest[3] = {0, 0, 0};  // red, green, blue
    double mean[3] = {0, 0, 0};  // ours minus exact
};

Errors Measure(int low, int lumaHigh, int chromaHigh) {
    Errors errors;
    long sum[3] = {0, 0, 0}, count = 0;
    for (int y = low; y <= lumaHigh; ++y)
        for (int u = low; u <= chromaHigh; ++u)
            for (int v = low; v <= chromaHigh; ++v) {
                const reference::Rgb ours = reference::PixelRgb(y, u, v), exact = ExactRgb(y, u, v);
                const int difference[3] = {ours.r - exact.r, ours.g - exact.g, ours.b - exact.b};
                for (int c = 0; c < 3; ++c) {
                    sum[c] += difference[c];
                    if (std::abs(difference[c]) > errors.largest[c]) errors.largest[c] = std::abs(difference[c]);
                }
                ++count;
            }
    for (int c = 0; c < 3; ++c) errors.mean[c] = static_cast<double>(sum[c]) / static_cast<double>(count);
    return errors;
}

void ExpectLargest(const Errors& errors, int red, int green, int blue, const char* range) {
    std::printf("%s: largest error red %d, green %d, blue %d levels; mean %+.2f, %+.2f, %+.2f\n", range,
                errors.largest[0], errors.largest[1], errors.largest[2], errors.mean[0], errors.mean[1],
                errors.mean[2]);
    EXPECT_EQ(errors.largest[0], red) << range << ": the README's accuracy figures";
    EXPECT_EQ(errors.largest[1], green) << range << ": the README's accuracy figures";
    EXPECT_EQ(errors.largest[2], blue) << range << ": the README's accuracy figures";
}

TEST(ColourAccuracy, WithinThreeLevelsOfExactBt601) {
    ExpectLargest(Measure(16, 235, 240), 3, 3, 2, "Y 16-235, U and V 16-240");
    ExpectLargest(Measure(0, 255, 255), 3, 3, 3, "every input");
}

// Neutral inputs: black and white of the studio range, and a grey whose
// green the constants put a level above red and blue.
TEST(ColourAccuracy, Greys) {
    const struct {
        int y, r, g, b;
    } cases[] = {{16, 0, 0, 0}, {126, 127, 128, 127}, {235, 254, 255, 254}};
    for (const auto& grey : cases) {
        const reference::Rgb ours = reference::PixelRgb(grey.y, 128, 128);
        EXPECT_EQ(ours.r, grey.r) << "Y " << grey.y;
        EXPECT_EQ(ours.g, grey.g) << "Y " << grey.y;
        EXPECT_EQ(ours.b, grey.b) << "Y " << grey.y;
    }
    const reference::Rgb exact = ExactRgb(126, 128, 128);
    EXPECT_EQ(exact.r, 128);
    EXPECT_EQ(exact.g, 128);
    EXPECT_EQ(exact.b, 128);
}

}  // namespace
