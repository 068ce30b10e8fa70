// The fuzz judge states the accepted pairs and the input layouts' limits on
// its own, so that a fault in the driver's rules is not copied into it; here
// that statement is held to the driver's table, so that a conversion or a
// layout added to one and not the other fails at once instead of leaving
// the fuzzer judging by stale rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "converters/conversion_table.h"
#include "fuzz/expected_answers.h"

namespace {

std::string PairText(DWORD input, DWORD compression, WORD bitCount) {
    return "input " + std::to_string(input) + ", compression " + std::to_string(compression) + ", " +
           std::to_string(bitCount) + " bits";
}

TEST(FuzzJudge, AcceptsExactlyThePairsOfTheTable) {
    const std::vector<fuzz::AcceptedPair> judged = fuzz::JudgedPairs();
    for (const zodazi::Conversion& row : zodazi::Conversions) {
        const DWORD input = zodazi::FormatOf(row.input).fourcc;
        bool found = false;
        for (const fuzz::AcceptedPair& pair : judged)
            found = found ||
                    (pair.input == input && pair.compression == row.compression && pair.bitCount == row.bitCount);
        EXPECT_TRUE(found) << row.name << " (" << PairText(input, row.compression, row.bitCount)
                           << ") is not among the judge's accepted pairs";
    }
    for (const fuzz::AcceptedPair& pair : judged) {
        const zodazi::InputFormat* input = zodazi::InputFormatOf(pair.input);
        EXPECT_TRUE(input && zodazi::PairConverted(input->layout, pair.compression, pair.bitCount))
            << "the judge accepts " << PairText(pair.input, pair.compression, pair.bitCount)
            << ", which no row of the table converts";
    }
}

TEST(FuzzJudge, KnowsTheInputLayoutsOfTheTable) {
    const std::vector<fuzz::InputLimits> judged = fuzz::JudgedInputs();
    EXPECT_EQ(judged.size(), std::size(zodazi::InputFormats));
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        SCOPED_TRACE(format.name);
        const fuzz::InputLimits* limits = nullptr;
        for (const fuzz::InputLimits& judgedLayout : judged)
            if (judgedLayout.compression == format.fourcc) limits = &judgedLayout;
        ASSERT_NE(limits, nullptr) << "the judge does not know the layout";
        EXPECT_EQ(limits->bitsPerPixel, format.bitsPerPixel);
        EXPECT_EQ(limits->widthMultiple, format.chromaWidth);
        EXPECT_EQ(limits->heightMultiple, format.chromaHeight);
        EXPECT_EQ(limits->maxWidth, format.maxWidth);
        EXPECT_EQ(limits->maxRows, format.maxHeight);
        EXPECT_EQ(limits->readsWholeFrame, format.readsWholeFrame);
    }
}

// The judge's frame bytes and short-frame rule, asked as the fuzzer asks
// them, against each layout's frame size and readsWholeFrame.
TEST(FuzzJudge, SizesAndShortFramesAsTheTable) {
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        SCOPED_TRACE(format.name);
        for (const auto& [width, height] : {std::pair{320, 240}, std::pair{2, 2}, std::pair{4098, -6}}) {
            BITMAPINFOHEADER source{};
            source.biSize = 40;
            source.biWidth = width;
            source.biHeight = height;
            source.biCompression = format.fourcc;
            const std::int64_t frame = format.FrameBytes(width, height < 0 ? -height : height);
            EXPECT_EQ(fuzz::SourceFrameBytes(&source), frame) << width << "x" << height;

            // A source one byte short, idle, into the output of its first row.
            source.biHeight = height < 0 ? -height : height;
            source.biSizeImage = static_cast<DWORD>(frame - 1);
            BITMAPINFOHEADER output = source;
            const zodazi::Conversion* row = nullptr;
            for (const zodazi::Conversion& c : zodazi::Conversions)
                if (!row && c.input == format.layout) row = &c;
            ASSERT_NE(row, nullptr);
            output.biCompression = row->compression;
            output.biBitCount = row->bitCount;
            output.biSizeImage = 0;
            const LRESULT answer = fuzz::FrameAnswer(&source, &output, {}, {true, true}, nullptr);
            EXPECT_EQ(answer == ICERR_BADFORMAT, format.readsWholeFrame)
                << width << "x" << height << " answers " << answer;
        }
    }
}

}  // namespace
