/*
 * Converts one short frame for each distinct width and reduces the comparisons to a table and a
 * single pass or fail. The scalar converter's bytes are the yardstick: our other routes must match
 * them exactly, while a peer may differ within colour limits, or not at all when the conversion is
 * a copy. Output buffers are refilled with a marker before each checked run, so bytes left by an
 * earlier route cannot pass as this one's. Peers share one buffer, so each is compared before the
 * next one runs.
 */
#include "bench/output_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bench/bench_frames.h"
#include "bench/conversions.h"
#include "bench/driver_session.h"
#include "bench/peer_routes.h"
#include "bench/report.h"
#include "kernels/kernel_table.h"

namespace zodazi_bench {

namespace {

// Enough rows for several libyuv strips, few enough to be quick at 2160p
// widths.
constexpr int CheckHeight = 70;

// Colour routes round differently (and swscale dithers its 16-bit output):
// a few levels apart is the same layout; channels swapped or fields misplaced
// are tens of levels apart on these frames.
constexpr double SameLayoutMeanDifference = 4.0;
// Both limits must hold: the mean catches a modest shift over the whole frame, the largest a few
// badly wrong pixels that a mean would hide.
constexpr int SameLayoutLargestDifference = 40;

// Fills what a route must overwrite, and what lies past the frame.
constexpr std::uint8_t Unwritten = 0xA5;

struct Rgb {
    int red;
    int green;
    int blue;
};

// The channels as written, at 8-bit scale (the fields of 16-bit words
// shifted back up, their dropped bits zero).
// The copy's bytes are compared as they are, never as pixels.
Rgb PixelOf(OutputLayout layout, const std::uint8_t* pixels, std::size_t index) {
    const std::uint8_t* pixel = pixels + static_cast<std::size_t>(zodazi::PixelBytes(layout)) * index;
    // The low byte comes first in memory. For Rgb24 the word is computed but not used.
    const int word = pixel[0] | pixel[1] << 8;
    switch (layout) {
        case OutputLayout::Rgb24: return {pixel[2], pixel[1], pixel[0]};
        // A word of 0x7C00 gives red 31 << 3 = 248 with green and blue 0. The mask on red also
        // drops bit 15, so a peer that sets it is not charged with a colour difference.
        case OutputLayout::Rgb555: return {((word >> 10) & 0x1F) << 3, ((word >> 5) & 0x1F) << 3, (word & 0x1F) << 3};
        // Red needs no mask, as a 16-bit word shifted by 11 leaves just five bits. Green has six,
        // so it moves up by 2 and reaches at most 252.
        case OutputLayout::Rgb565: return {(word >> 11) << 3, ((word >> 5) & 0x3F) << 2, (word & 0x1F) << 3};
        case OutputLayout::Yuy2: break;
    }
    throw std::logic_error("the copy's bytes have no pixels to compare");
}

// A route's pixel: of our layout, or of the peers' 4-byte intermediate.
Rgb RoutePixelOf(const PeerRoute& route, const std::uint8_t* pixels, std::size_t index) {
    if (!route.reference) return PixelOf(route.layout, pixels, index);
    // libyuv's ARGB lies in memory as blue, green, red, alpha; the alpha byte is left out of the
    // comparison.
    const std::uint8_t* pixel = pixels + 4 * index;
    return {pixel[2], pixel[1], pixel[0]};
}

// How a peer's output compares with ours, as one table cell.
struct Verdict {
    bool same;
    std::string text;
};

// A write past the frame fails the verdict however close the colours are, and its note is added to
// the cell in both the copy and the pixel case.
Verdict ComparePeer(const Conversion& conversion, const std::vector<std::uint8_t>& ours, const PeerRoute& route,
                    const AlignedBuffer& theirs, std::size_t pixels) {
    std::string notes;
    // The size of a 1x1 frame serves as bytes per pixel, so rows are taken to follow each other
    // without padding.
    const std::size_t frameBytes = RouteFrameBytes(route, 1, 1) * pixels;
    std::size_t past = 0;
    // Scans down from the buffer's end and stops at the first byte that lost its marker, so `past`
    // is how far the furthest write went. With a 1000-byte frame and index 1015 changed, i is 1016
    // and past is 16.
    for (std::size_t i = theirs.size(); i > frameBytes && !past; --i)
        if (theirs.data()[i - 1] != Unwritten) past = i - frameBytes;
    if (past) notes += ", WRITES " + std::to_string(past) + " bytes past the frame";

    if (conversion.copy) {
        const bool same = std::memcmp(theirs.data(), ours.data(), ours.size()) == 0;
        return {same && !past, (same ? "identical" : "DIFFERENT bytes") + notes};
    }

    int largest = 0;
    long long total = 0;
    std::size_t topBitSet = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const Rgb a = PixelOf(conversion.output, ours.data(), i);
        const Rgb b = RoutePixelOf(route, theirs.data(), i);
        for (const int difference : {a.red - b.red, a.green - b.green, a.blue - b.blue}) {
            largest = std::max(largest, std::abs(difference));
            total += std::abs(difference);
        }
        // The high byte of word i is at 2 * i + 1, and its top bit adds 0 or 1. The count is only
        // reported and does not affect the verdict.
        if (!route.reference && route.layout == OutputLayout::Rgb555) topBitSet += theirs.data()[2 * i + 1] >> 7;
    }
    // Each pixel adds three differences: a total of 12 over 4 pixels is a mean of 1.0.
    const double mean = static_cast<double>(total) / (3.0 * static_cast<double>(pixels));
    // Ours keep bit 15 of 5-5-5 words clear.
    if (topBitSet) notes += ", bit 15 set in " + Fixed(100.0 * topBitSet / pixels, 0) + "%";
    const bool same = mean <= SameLayoutMeanDifference && largest <= SameLayoutLargestDifference;
    return {same && !past,
            (same ? "" : "LAYOUT DIFFERS: ") + std::string("max ") + std::to_string(largest) + ", mean " +
                Fixed(mean, 2) + notes};
}

// Every route of ours for one conversion and orientation against the scalar
// converter.
Verdict CheckOurs(const Conversion& conversion, Orientation orientation, const BenchFrames& frames,
                  const std::vector<std::uint8_t>& expected) {
    const int width = frames.width;
    const int height = frames.height;
    const std::uint8_t* source = frames.Of(conversion.input).data();
    const std::int32_t sourceSize = static_cast<std::int32_t>(InputFrameBytes(conversion.input, width, height));
    std::vector<std::uint8_t> output(expected.size());
    const int best = static_cast<int>(zodazi::DetectedCpuLevel());
    std::string differing;
    // Walks the levels as integers, so it relies on the CpuLevel values running without gaps from
    // 0 up to the detected one. Higher levels are not tried, since this processor may lack their
    // instructions.
    for (int level = 0; level <= best; ++level) {
        const zodazi::CpuLevel cpuLevel = static_cast<zodazi::CpuLevel>(level);
        std::fill(output.begin(), output.end(), Unwritten);
        ConverterFor(conversion, orientation)(zodazi::SelectKernels(cpuLevel), source, output.data(), sourceSize,
                                              width, height);
        if (output != expected) differing += std::string(" ") + LevelName(cpuLevel) + " converter";

        std::fill(output.begin(), output.end(), Unwritten);
        // A new session for each level, gone at the end of the statement, so no session state
        // carries over to the next level.
        DriverSession(conversion, orientation, width, height, cpuLevel).Frame(source, output.data());
        if (output != expected) differing += std::string(" ") + LevelName(cpuLevel) + " DriverProc";
    }
    // Two routes per level, converter and DriverProc: a best level of 2 reports 6 routes.
    if (differing.empty()) return {true, "identical (" + std::to_string(2 * (best + 1)) + " routes)"};
    return {false, "DIFFERS:" + differing};
}

}  // namespace

// Heights in `sizes` are ignored, and a width given twice is checked once, in the place where it
// first appears. With no sizes the table has no rows and the result is true.
bool CheckOutputs(const std::vector<FrameSize>& sizes, std::ostream& out) {
    std::vector<int> widths;
    for (const FrameSize& size : sizes)
        if (std::find(widths.begin(), widths.end(), size.width) == widths.end()) widths.push_back(size.width);

    // rows[i] holds conversion, orientation, route, then one cell per width.
    std::vector<std::vector<std::string>> rows;
    bool ok = true;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const int width = widths[column];
        const BenchFrames frames(width, CheckHeight);
        const std::size_t pixels = static_cast<std::size_t>(width) * CheckHeight;
        // Sized for 4 bytes a pixel, the widest output of any route, so the narrower layouts leave
        // a marked tail in which overruns show.
        AlignedBuffer peerOutput(BgraFrameBytes(width, CheckHeight));
        std::size_t row = 0;
        auto cell = [&](const Conversion& conversion, Orientation orientation, const std::string& route,
                        const Verdict& verdict) {
            // The first width creates the rows and later widths append to them by position alone.
            // Conversions, orientations and routes must therefore come in the same order for each
            // width, or a verdict lands in another route's row.
            if (row == rows.size())
                rows.push_back({conversion.name, conversion.copy ? "either" : OrientationName(orientation),
                                route});
            rows[row++].push_back(verdict.text);
            // Once false, ok stays false, yet the checks go on so that the table shows every
            // verdict.
            ok = ok && verdict.same;
        };
        for (const Conversion& conversion : Conversions()) {
            for (const Orientation orientation : OrientationsOf(conversion)) {
                const std::uint8_t* source = frames.Of(conversion.input).data();
                std::vector<std::uint8_t> expected(OutputFrameBytes(conversion.output, width, CheckHeight));
                // This scalar output is what both our own routes and the peers are compared with
                // below.
                ConverterFor(conversion, orientation)(
                    zodazi::SelectKernels(zodazi::CpuLevel::Scalar), source, expected.data(),
                    static_cast<std::int32_t>(InputFrameBytes(conversion.input, width, CheckHeight)), width,
                    CheckHeight);
                cell(conversion, orientation, "ours", CheckOurs(conversion, orientation, frames, expected));

                for (const PeerRoute& route : PeerRoutes(conversion, orientation, frames, peerOutput.data())) {
                    // Must come before each run: otherwise a route that wrote nothing could be
                    // judged on the output of the route before it.
                    std::memset(peerOutput.data(), Unwritten, peerOutput.size());
                    route.run();
                    cell(conversion, orientation, route.name,
                         ComparePeer(conversion, expected, route, peerOutput, pixels));
                }
            }
        }
    }

    out << "### Output check: ours against the scalar converter, peers against ours (largest and mean "
           "channel difference, 0 to 255)\n\n";
    std::vector<std::string> header = {"conversion", "orientation", "route"};
    for (const int width : widths) header.push_back(std::to_string(width) + "x" + std::to_string(CheckHeight));
    MarkdownTable table(header);
    for (auto& row : rows) table.Add(row);
    table.Print(out);
    return ok;
}

}  // namespace zodazi_bench
