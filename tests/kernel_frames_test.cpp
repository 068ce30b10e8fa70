// Small hand-made frames: each pixel is given the (Y, U, V) it must be
// converted from, the frame is laid out from that in the input layout, and
// every converter of the input, at every variant level, must give the
// formula's bytes in the right rows. Neighbouring chroma samples differ, so a
// pixel that takes its neighbour's sample shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "tests/guarded_buffer.h"
#include "tests/kernel_catalogue.h"
#include "tests/yuv_reference.h"

namespace kernel_test {
namespace {

struct Yuv {
    std::uint8_t y, u, v;
};

// Picture rows, top first.
using Picture = std::vector<std::vector<Yuv>>;

using Chroma = std::pair<std::uint8_t, std::uint8_t>;

// `width` x `height` pixels whose chroma is constant over blocks of 2 x
// `blockRows` (1 for YUY2 pairs, 2 for I420), the blocks taking `chroma`
// in reading order; luma differs from pixel to pixel.
Picture MakePicture(int width, int height, int blockRows, const std::vector<Chroma>& chroma) {
    Picture picture(height, std::vector<Yuv>(width));
    const int blocksPerRow = width / 2;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const Chroma& c = chroma.at(static_cast<std::size_t>(row / blockRows * blocksPerRow + x / 2));
            picture[row][x] = {static_cast<std::uint8_t>(16 + (37 * x + 53 * row) % 220), c.first, c.second};
        }
    }
    return picture;
}

// `count` chroma pairs, each far from its neighbours.
std::vector<Chroma> ChromaRamp(int count) {
    std::vector<Chroma> chroma;
    for (int i = 0; i < count; ++i) {
        chroma.push_back(
            {static_cast<std::uint8_t>(20 + (71 * i) % 216), static_cast<std::uint8_t>(230 - (43 * i) % 210)});
    }
    return chroma;
}

std::vector<std::uint8_t> Yuy2Of(const Picture& picture) {
    std::vector<std::uint8_t> frame;
    for (const std::vector<Yuv>& row : picture) {
        for (std::size_t x = 0; x < row.size(); x += 2) {
            frame.insert(frame.end(), {row[x].y, row[x].u, row[x + 1].y, row[x].v});
        }
    }
    return frame;
}

std::vector<std::uint8_t> I420Of(const Picture& picture) {
    std::vector<std::uint8_t> luma, cb, cr;
    for (std::size_t row = 0; row < picture.size(); ++row) {
        for (std::size_t x = 0; x < picture[row].size(); ++x) {
            luma.push_back(picture[row][x].y);
            if (row % 2 == 0 && x % 2 == 0) {
                cb.push_back(picture[row][x].u);
                cr.push_back(picture[row][x].v);
            }
        }
    }
    luma.insert(luma.end(), cb.begin(), cb.end());
    luma.insert(luma.end(), cr.begin(), cr.end());
    return luma;
}

// Bottom-up output holds picture row 0 in its last memory row. Rows are
// padded with zeros to a multiple of 4 bytes.
std::vector<std::uint8_t> ExpectedOutput(const Picture& picture, Output output, bool bottomUp) {
    const int rows = static_cast<int>(picture.size()), width = static_cast<int>(picture[0].size());
    const int pixelBytes = reference::PixelBytes(output);
    const std::size_t stride = reference::RowStride(width, output);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(rows) * stride);
    for (int row = 0; row < rows; ++row) {
        const int memoryRow = bottomUp ? rows - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            const Yuv& p = picture[row][x];
            reference::StorePixel(output, reference::PixelRgb(p.y, p.u, p.v),
                                  frame.data() + static_cast<std::size_t>(memoryRow) * stride +
                                      static_cast<std::size_t>(x) * pixelBytes);
        }
    }
    return frame;
}

void ExpectEveryConverter(Input input, const Picture& picture) {
    const int rows = static_cast<int>(picture.size()), width = static_cast<int>(picture[0].size());
    std::vector<std::uint8_t> source;
    switch (input) {
        case Input::Yuy2: source = Yuy2Of(picture); break;
        case Input::I420: source = I420Of(picture); break;
    }
    for (const Converter& converter : ConvertersOf(input)) {
        const std::vector<std::uint8_t> expected = ExpectedOutput(picture, converter.output, converter.bottomUp);
        for (const CpuLevel level : LevelsToCheck(converter.kernel)) {
            const GuardedBuffer out(expected.size(), Guard::Canary, 5);
            std::memset(out.data(), 0xEE, out.size());
            ConvertAt(converter, level, source.data(), out.data(), static_cast<std::int32_t>(source.size()), width,
                      rows);
            std::size_t at = 0;
            while (at < expected.size() && out.data()[at] == expected[at]) ++at;
            EXPECT_EQ(at, expected.size()) << converter.name << " variant " << LevelName(level) << ", " << width
                                           << "x" << rows << ": first wrong byte in memory row "
                                           << at / (expected.size() / rows);
            EXPECT_FALSE(out.FirstDamagedCanary()) << converter.name << " variant " << LevelName(level)
                                                   << " wrote outside the frame";
        }
    }
}

TEST(KernelFrames, I420FourChromaSamplesOfOneRowPair) {
    // Pixels 0-1, 2-3, 4-5 and 6-7 of both rows take samples 0, 1, 2, 3.
    ExpectEveryConverter(Input::I420, MakePicture(8, 2, 2, {{60, 200}, {110, 90}, {160, 140}, {220, 40}}));
}

TEST(KernelFrames, I420SecondChromaColumnsAndRow) {
    // Columns 8-15 take samples 4-7 of their chroma row; rows 2 and 3 take
    // chroma row 1; the picture's rows also come out in both orders.
    ExpectEveryConverter(Input::I420, MakePicture(16, 4, 2, ChromaRamp(16)));
}

TEST(KernelFrames, Yuy2RowsInBothOrders) {
    ExpectEveryConverter(Input::Yuy2, MakePicture(8, 4, 1, ChromaRamp(16)));
}

// A last pair or 2 x 2 block past the last multiple of four, whose 24-bit
// rows end in two bytes of padding.
TEST(KernelFrames, WidthsTwoPastAMultipleOfFour) {
    ExpectEveryConverter(Input::Yuy2, MakePicture(6, 3, 1, ChromaRamp(9)));
    ExpectEveryConverter(Input::Yuy2, MakePicture(10, 1, 1, ChromaRamp(5)));
    ExpectEveryConverter(Input::I420, MakePicture(6, 2, 2, ChromaRamp(3)));
    ExpectEveryConverter(Input::I420, MakePicture(10, 4, 2, ChromaRamp(10)));
}

}  // namespace
}  // namespace kernel_test
