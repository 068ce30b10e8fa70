#include "tests/kernel_check_core.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tests/guarded_buffer.h"
#include "tests/test_frame.h"
#include "tests/yuv_reference.h"

namespace kernel_test {

namespace {

std::uint32_t BaseSeed() {
    static const std::uint32_t seed = [] {
        const char* chosen = std::getenv("ZODAZI_CHECK_SEED");
        return chosen ? static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 0)) : 0x2B0F5EEDu;
    }();
    return seed;
}

// One seed per frame size, the same for every level and placement.
std::uint32_t CaseSeed(int width, int height) {
    return BaseSeed() ^ (static_cast<std::uint32_t>(width) * 0x9E3779B1u) ^
           (static_cast<std::uint32_t>(height) * 0x85EBCA77u);
}

struct FrameSize {
    int width, height;
};

// Every even width through two steps past the widest SIMD step (64 pixels)
// and its tails, then widths where long bodies meet odd tails, around the
// width from which rows stream, and a 4K row.
std::vector<int> CheckedWidths() {
    std::vector<int> widths;
    for (int w = 2; w <= 130; w += 2) widths.push_back(w);
    for (int w : {640, 1920, 1922, 3070, 3072, 3074, 4096, 4098}) widths.push_back(w);
    return widths;
}

std::vector<FrameSize> SizesFor(Input input) {
    // Heights from one row to past 32, of which each layout takes those it
    // serves.
    const zodazi::InputFormat& format = zodazi::FormatOf(input);
    std::vector<FrameSize> sizes;
    for (int w : CheckedWidths()) {
        for (int h : {1, 2, 3, 4, 5, 6, 8, 9, 18, 33, 34})
            if (format.Serves(w, h)) sizes.push_back({w, h});
    }
    return sizes;
}

std::string Describe(const char* converter, CpuLevel level, int width, int height, std::uint32_t seed) {
    std::ostringstream text;
    text << converter << " level " << LevelName(level) << ", " << width << "x" << height << ", seed 0x"
         << std::hex << seed << std::dec << " (ZODAZI_CHECK_SEED=0x" << std::hex << BaseSeed() << std::dec << ")";
    return text.str();
}

std::string Describe(const char* converter, CpuLevel level, int width, int height, std::uint32_t seed,
                     Guard guard) {
    return Describe(converter, level, width, height, seed) + ", buffers " + GuardName(guard);
}

std::string Bytes(const std::uint8_t* bytes, int count) {
    std::ostringstream text;
    text << std::hex;
    for (int i = 0; i < count; ++i) text << (i ? " " : "") << static_cast<int>(bytes[i]);
    return text.str();
}

// The first pixel where `actual` differs from `expected`, with its source.
std::string FirstDifference(const Converter& converter, int width, int height, const std::uint8_t* source,
                            const std::uint8_t* expected, const std::uint8_t* actual, std::size_t bytes) {
    std::size_t i = 0;
    while (i < bytes && expected[i] == actual[i]) ++i;
    const int pixelBytes = reference::PixelBytes(converter.output);
    const std::size_t stride = reference::RowStride(width, converter.output);
    const int memoryRow = static_cast<int>(i / stride);
    const int x = static_cast<int>(i % stride) / pixelBytes;
    const int row = converter.bottomUp ? height - 1 - memoryRow : memoryRow;
    const std::size_t pixel = static_cast<std::size_t>(memoryRow) * stride + static_cast<std::size_t>(x) * pixelBytes;
    if (x >= width) {
        std::ostringstream text;
        text << "padding byte " << i % stride - static_cast<std::size_t>(width) * pixelBytes << " of memory row "
             << memoryRow << ": expected " << static_cast<int>(expected[i]) << ", got " << static_cast<int>(actual[i]);
        return text.str();
    }
    const reference::Samples at = reference::SamplesAt(converter.input, width, height, x, row);
    const int y = source[at.y], u = source[at.u], v = source[at.v];
    std::ostringstream text;
    text << "first difference at pixel x " << x << " of picture row " << row << " (memory row " << memoryRow
         << "), from Y U V " << y << " " << u << " " << v << ": expected " << Bytes(expected + pixel, pixelBytes)
         << ", got " << Bytes(actual + pixel, pixelBytes);
    return text.str();
}

struct Placement {
    Guard guard;
    std::size_t sourceOffset, destinationOffset;
    std::uint8_t prefill;
};

// The three placements of one case: flush against a page after, flush
// against a page before, and canaries around starts that move through
// every offset from a 64-byte boundary as the cases go by, so that each
// level meets every alignment its streamed stores look for.
std::vector<Placement> PlacementsFor(int caseIndex) {
    const std::size_t offset = static_cast<std::size_t>(caseIndex) % 64;
    return {{Guard::PageAfter, 0, 0, 0xA5},
            {Guard::PageBefore, 0, 0, 0x5A},
            {Guard::Canary, offset, (offset * 7 + 3) % 64, 0xFF}};
}

// Runs `convert` on a copy of the first `readable` bytes of `source`, the
// buffer ending there, and answers what went wrong, or nothing; `differs`
// describes the first difference from `expected`. Bytes the converter
// should not write must hold `placement.prefill` in `expected`.
template <typename Convert, typename Differs>
std::string RunGuarded(Convert convert, const std::vector<std::uint8_t>& source, std::size_t readable,
                       const std::vector<std::uint8_t>& expected, const Placement& placement,
                       const std::string& description, Differs differs) {
    GuardedBuffer in(readable, placement.guard, placement.sourceOffset);
    GuardedBuffer out(expected.size(), placement.guard, placement.destinationOffset);
    std::memcpy(in.data(), source.data(), readable);
    std::memset(out.data(), placement.prefill, out.size());
    const std::string where = description + " (offsets " + std::to_string(placement.sourceOffset) + "/" +
                              std::to_string(placement.destinationOffset) + ")";
    {
        const FaultNote note(where);
        convert(in.data(), out.data());
    }
    std::ostringstream failure;
    if (std::memcmp(out.data(), expected.data(), expected.size()) != 0) {
        failure << differs(out.data());
    } else if (const auto damaged = out.FirstDamagedCanary()) {
        failure << "wrote outside the destination, at offset " << *damaged << " of " << out.size() << " bytes";
    } else if (std::memcmp(in.data(), source.data(), readable) != 0 || in.FirstDamagedCanary()) {
        failure << "wrote into or around the source";
    } else {
        return std::string();
    }
    return where + ": " + failure.str();
}

// The converter of `c` at its level on `size`, reading `sourceSize`.
std::string RunConverter(const LevelCase& c, const std::vector<std::uint8_t>& source, std::size_t readable,
                         std::int32_t sourceSize, FrameSize size, const std::vector<std::uint8_t>& expected,
                         const Placement& placement, const std::string& description) {
    const auto convert = [&](const std::uint8_t* in, std::uint8_t* out) {
        ConvertAt(c.converter, c.level, in, out, sourceSize, size.width, size.height);
    };
    const auto differs = [&](const std::uint8_t* actual) {
        return FirstDifference(c.converter, size.width, size.height, source.data(), expected.data(), actual,
                               expected.size());
    };
    return RunGuarded(convert, source, readable, expected, placement, description, differs);
}

}  // namespace

std::vector<LevelCase> LevelCasesOf(Input input) {
    std::vector<LevelCase> cases;
    for (const Converter& converter : ConvertersOf(input)) {
        for (const CpuLevel level : CpuLevels) cases.push_back({converter, level});
    }
    return cases;
}

std::vector<LevelCase> EveryLevelCase() { return OfEveryInput(LevelCasesOf); }

std::vector<LevelCase> SourceAmountCases() {
    std::vector<LevelCase> cases;
    for (const LevelCase& c : EveryLevelCase())
        if (!zodazi::FormatOf(c.converter.input).readsWholeFrame) cases.push_back(c);
    return cases;
}

std::string CheckInBounds(const LevelCase& c) {
    const Converter& converter = c.converter;
    int caseIndex = 0;
    for (const FrameSize size : SizesFor(converter.input)) {
        const std::uint32_t seed = CaseSeed(size.width, size.height);
        const std::vector<std::uint8_t> source =
            TestFrame(zodazi::FormatOf(converter.input).FrameBytes(size.width, size.height), seed);
        const std::int32_t sourceSize = static_cast<std::int32_t>(source.size());
        std::vector<std::uint8_t> expected(reference::FrameBytes(size.width, size.height, converter.output));
        ConvertAt(converter, CpuLevel::Scalar, source.data(), expected.data(), sourceSize, size.width, size.height);
        // Every level walks the frame as the scalar converter does, so the
        // walk itself is held to the reference's statement of where each
        // pixel's samples lie.
        if (c.level == CpuLevel::Scalar) {
            const std::vector<std::uint8_t> walked = reference::ExpectedFrame(
                converter.input, source, size.width, size.height, converter.output, converter.bottomUp);
            if (walked != expected)
                return Describe(c.converter.name, c.level, size.width, size.height, seed) +
                       ": the frame walk differs from the reference's, " +
                       FirstDifference(converter, size.width, size.height, source.data(), walked.data(),
                                       expected.data(), walked.size());
        }
        for (const Placement& placement : PlacementsFor(caseIndex++)) {
            // Every byte of the frame is written, so the prefill never shows.
            const std::string failure =
                RunConverter(c, source, source.size(), sourceSize, size, expected, placement,
                             Describe(c.converter.name, c.level, size.width, size.height, seed, placement.guard));
            if (!failure.empty()) return failure;
        }
    }
    return std::string();
}

// The source size a converter of an input that reads no more than it is
// given (YUY2's) takes is biSizeImage, read as unsigned: 0, or more than the
// frame, means the whole frame; less converts the whole rows it holds and,
// of a partial last row, the pixels whose chroma group it holds whole. The
// source buffer ends flush against a no-access page where the amount ends,
// so a read past it faults; bytes not converted keep what the destination
// held.
std::string CheckSourceAmounts(const LevelCase& c) {
    const Converter& converter = c.converter;
    const zodazi::InputFormat& format = zodazi::FormatOf(converter.input);
    for (const FrameSize size : {FrameSize{34, 5}, FrameSize{6, 3}, FrameSize{32, 2}, FrameSize{130, 3}}) {
        if (!format.Serves(size.width, size.height)) continue;
        const std::int32_t rowBytes = static_cast<std::int32_t>(format.FrameBytes(size.width, 1));
        const std::int32_t frame = rowBytes * size.height;
        struct Case {
            const char* what;
            std::int32_t amount;
        };
        const Case cases[] = {
            {"zero", 0},
            {"exact frame", frame},
            {"one byte", 1},
            {"one short of a pair", 3},
            {"one pair", 4},
            {"one short of a row", rowBytes - 1},
            {"exact row", rowBytes},
            {"a row and a pair and a byte", rowBytes + 5},
            {"one past two rows", 2 * rowBytes + 1},
            {"one short of the frame", frame - 1},
            {"one past the frame", frame + 1},
            {"far past the frame", INT32_MAX},
            {"negative", -1},
            {"most negative", INT32_MIN},
        };
        const std::uint32_t seed = CaseSeed(size.width, size.height);
        const std::vector<std::uint8_t> frameBytes = TestFrame(static_cast<std::size_t>(frame), seed);
        int caseIndex = 0;
        for (const Case& amount : cases) {
            const std::uint32_t asked = static_cast<std::uint32_t>(amount.amount);
            const std::size_t readable = asked == 0 || asked > static_cast<std::uint32_t>(frame) ? frame : asked;
            for (const Placement& placement : PlacementsFor(caseIndex++)) {
                if (placement.guard == Guard::PageBefore) continue;  // the end is what is guarded here
                std::vector<std::uint8_t> expected(
                    reference::FrameBytes(size.width, size.height, converter.output), placement.prefill);
                reference::ExpectedFrame(converter.input, frameBytes.data(), size.width, size.height, readable,
                                         converter.output, converter.bottomUp, expected.data());
                const std::string failure =
                    RunConverter(c, frameBytes, readable, amount.amount, size, expected, placement,
                                 Describe(c.converter.name, c.level, size.width, size.height, seed, placement.guard) +
                                     ", source amount " + amount.what);
                if (!failure.empty()) return failure;
            }
        }
    }
    return std::string();
}

std::string CheckCopy(CpuLevel level) {
    const zodazi::Conversion& copy = *zodazi::FindConversion(Input::Yuy2, zodazi::OutputLayout::Yuy2, false);
    // Every amount up to past two of the widest copy step, a frame whose
    // amounts meet the steps' ends and tails, and one large enough to stream.
    struct Frame {
        FrameSize size;
        std::vector<std::int32_t> amounts;
    };
    std::vector<Frame> frames = {{{130, 3}, {}}, {{4098, 5}, {255, 256, 257, 4095, 4096, 4097, 40979, 0}},
                                 {{3840, 1100}, {8448000 - 255, 8448000 - 1, 0}}};
    for (std::int32_t amount = 1; amount <= 780; ++amount) frames[0].amounts.push_back(amount);
    int caseIndex = 0;
    for (const Frame& frame : frames) {
        const FrameSize size = frame.size;
        const std::uint32_t seed = CaseSeed(size.width, size.height);
        const std::size_t frameBytes = zodazi::FormatOf(Input::Yuy2).FrameBytes(size.width, size.height);
        const std::vector<std::uint8_t> source = TestFrame(frameBytes, seed);
        for (const std::int32_t amount : frame.amounts) {
            const std::size_t copied = amount == 0 ? frameBytes : static_cast<std::size_t>(amount);
            for (const Placement& placement : PlacementsFor(caseIndex++)) {
                std::vector<std::uint8_t> expected(frameBytes, placement.prefill);
                std::memcpy(expected.data(), source.data(), copied);
                const auto convert = [&](const std::uint8_t* in, std::uint8_t* out) {
                    zodazi::ConverterOf(copy)(zodazi::SelectKernels(level), in, out, amount, size.width, size.height);
                };
                const auto differs = [&](const std::uint8_t* actual) {
                    std::size_t i = 0;
                    while (expected[i] == actual[i]) ++i;
                    return "first difference at byte " + std::to_string(i) + ": expected " +
                           std::to_string(expected[i]) + ", got " + std::to_string(actual[i]);
                };
                const std::string failure =
                    RunGuarded(convert, source, copied, expected, placement,
                               Describe(copy.name, level, size.width, size.height, seed, placement.guard) +
                                   ", " + std::to_string(copied) + " bytes",
                               differs);
                if (!failure.empty()) return failure;
            }
        }
    }
    return std::string();
}

}  // namespace kernel_test
