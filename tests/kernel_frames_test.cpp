// Small hand-made frames: each pixel is given the (Y, U, V) it must be
// converted from, the frame is laid out from that in each input layout of
// the table, and every converter of the input, at every variant level, must
// give the formula's bytes in the right rows. Neighbouring chroma samples
// differ, so a pixel that takes its neighbour's sample shows.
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

using reference::Yuv;

// Picture rows, top first.
using Picture = std::vector<std::vector<Yuv>>;

using Chroma = std::pair<std::uint8_t, std::uint8_t>;

// `width` x `height` pixels whose chroma is constant over the blocks that
// share one chroma sample in `input` (as the table gives them), the blocks
// taking a ramp of chroma pairs in reading order, each far from its
// neighbours; luma differs from pixel to pixel.
Picture MakePicture(Input input, int width, int height) {
    const zodazi::InputFormat& format = zodazi::FormatOf(input);
    const int blocksPerRow = width / format.chromaWidth;
    Picture picture(height, std::vector<Yuv>(width));
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const int block = row / format.chromaHeight * blocksPerRow + x / format.chromaWidth;
            picture[row][x] = {static_cast<std::uint8_t>(16 + (37 * x + 53 * row) % 220),
                               static_cast<std::uint8_t>(20 + (71 * block) % 216),
                               static_cast<std::uint8_t>(230 - (43 * block) % 210)};
        }
    }
    return picture;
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
    const std::vector<std::uint8_t> source =
        reference::FrameOf(input, width, rows, [&](int x, int row) { return picture[row][x]; });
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

// Every input layout of the table, at each of `sizes` it serves; a layout
// that serves none of them is a failure, not a pass.
void ExpectEveryInput(std::initializer_list<std::pair<int, int>> sizes) {
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        bool served = false;
        for (const auto& [width, height] : sizes) {
            if (!format.Serves(width, height)) continue;
            served = true;
            ExpectEveryConverter(format.layout, MakePicture(format.layout, width, height));
        }
        EXPECT_TRUE(served) << format.name << " serves none of these sizes";
    }
}

// One row of chroma blocks: a pixel that takes its neighbour's sample
// across shows.
TEST(KernelFrames, FourChromaBlocksAcross) { ExpectEveryInput({{8, 1}, {8, 2}}); }

// A second row and column of chroma blocks, and the picture's rows in both
// orders.
TEST(KernelFrames, ChromaBlocksAcrossAndDown) { ExpectEveryInput({{16, 4}, {8, 4}}); }

// A last block past the last multiple of four pixels, whose 24-bit rows end
// in two bytes of padding.
TEST(KernelFrames, WidthsTwoPastAMultipleOfFour) { ExpectEveryInput({{6, 3}, {10, 1}, {6, 2}, {10, 4}}); }

// The test-frame builder's statement of each layout agrees with the table:
// its samples fill exactly the table's frame bytes, and the pixels the table
// says share a chroma sample share one there, no others.
TEST(KernelFrames, SampleStatementAgreesWithTheTable) {
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        for (const auto& [width, height] : {std::pair{12, 6}, std::pair{4, 2}, std::pair{2, 4}}) {
            if (!format.Serves(width, height)) continue;
            std::vector<int> uses(static_cast<std::size_t>(format.FrameBytes(width, height)));
            for (int row = 0; row < height; ++row) {
                for (int x = 0; x < width; ++x) {
                    const reference::Samples s = reference::SamplesAt(format.layout, width, height, x, row);
                    ASSERT_LT(reference::LastSampleByte(s), uses.size()) << format.name << " pixel " << x << "," << row;
                    ++uses[s.y], ++uses[s.u], ++uses[s.v];
                    const reference::Samples first = reference::SamplesAt(
                        format.layout, width, height, x - x % format.chromaWidth, row - row % format.chromaHeight);
                    EXPECT_TRUE(s.u == first.u && s.v == first.v)
                        << format.name << " pixel " << x << "," << row << " is not of its block's chroma";
                }
            }
            const int block = format.chromaWidth * format.chromaHeight;
            for (std::size_t at = 0; at < uses.size(); ++at)
                EXPECT_TRUE(uses[at] == 1 || uses[at] == block)
                    << format.name << " " << width << "x" << height << ": byte " << at << " read by " << uses[at]
                    << " pixels";
        }
    }
}

}  // namespace
}  // namespace kernel_test
