// The decompression sequence: begin, frames, end, the converter each format
// pair gets, and what a frame may and may not make the converter touch.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "converters/frame_converter.h"
#include "tests/driver_test_support.h"

namespace driver_test {
namespace {

// Gives each test that uses it its own codec instance, idle at the start. The tests build input
// and output headers, send begin, frame and end through the instance, and compare the answer, the
// headers and a guarded output buffer with what is expected. Cases looped inside one test share
// the instance, so a case starts in the state the one before left, unless the test ends the
// sequence in between.
class DecompressSequence : public DriverTest {
protected:
    OpenInstance instance;
};

TEST_F(DecompressSequence, BeginCompletesAMissingImageSize) {
    const BITMAPINFOHEADER refused = RefusedOutput(zodazi::InputLayout::Yuy2, 320, 240);
    struct Case {
        DWORD layout;
        DWORD compression;
        WORD bitCount;
        LONG width;
        LONG height;
        DWORD preset;
        LRESULT answer;
        DWORD sizeImage;
    };
    const Case cases[] = {
        {FourccYuy2, BI_RGB, 24, 320, 240, 0, ICERR_OK, 230400},
        {FourccYuy2, BI_RGB, 24, 320, -240, 0, ICERR_OK, 230400},
        {FourccYuy2, BI_RGB, 16, 320, 240, 0, ICERR_OK, 153600},
        {FourccYuy2, BI_RGB, 16, 320, -240, 0, ICERR_OK, 153600},
        {FourccYuy2, BI_BITFIELDS, 16, 320, 240, 0, ICERR_OK, 153600},
        {FourccYuy2, FourccYuy2, 16, 320, -240, 0, ICERR_OK, 153600},
        {FourccI420, BI_RGB, 24, 320, -240, 0, ICERR_OK, 230400},
        {FourccI420, BI_RGB, 16, 320, 240, 0, ICERR_OK, 153600},
        // Bitmap rows: 322 pixels of 3 bytes padded to 968 bytes.
        {FourccYuy2, BI_RGB, 24, 322, 240, 0, ICERR_OK, 232320},
        {FourccI420, BI_RGB, 24, 854, -480, 0, ICERR_OK, 1230720},
        {FourccYuy2, BI_RGB, 16, 322, 240, 0, ICERR_OK, 154560},
        // Set by the caller to at least the image, even wrongly: left alone.
        {FourccYuy2, BI_RGB, 24, 320, 240, 230401, ICERR_OK, 230401},
        {FourccYuy2, BI_RGB, 16, 320, -240, 0xFFFC7C00, ICERR_OK, 0xFFFC7C00},
        // Smaller than the image: the caller's buffer would be overrun.
        {FourccYuy2, BI_RGB, 24, 320, 240, 12345, ICERR_BADFORMAT, 12345},
        {FourccYuy2, BI_RGB, 16, 320, -240, 1, ICERR_BADFORMAT, 1},
        // Height times bit count times width wraps 32 bits; the size does not.
        {FourccYuy2, BI_RGB, 24, 32768, 16384, 0, ICERR_OK, 1610612736},
        {FourccYuy2, BI_RGB, 24, 32768, -16384, 0, ICERR_OK, 1610612736},
        // A refused begin changes no header.
        {FourccYuy2, refused.biCompression, refused.biBitCount, 320, 240, 0, ICERR_BADFORMAT, 0},
    };
    for (const Case& c : cases) {
        const BITMAPINFOHEADER input = Header(c.layout, c.width, c.height < 0 ? -c.height : c.height, 16);
        BITMAPINFOHEADER output = Header(c.compression, c.width, c.height, c.bitCount);
        output.biSizeImage = c.preset;
        EXPECT_EQ(instance.Begin(&input, &output), c.answer) << c.width << "x" << c.height << "/" << c.bitCount;
        EXPECT_EQ(output.biSizeImage, c.sizeImage) << c.width << "x" << c.height << "/" << c.bitCount;
    }
}

// Pixel value of white (Y 235) and black (Y 16) in each output layout.
struct OutputPixels {
    // The bytes of one pixel in memory order, so the 16-bit layouts have their low byte first.
    std::vector<std::uint8_t> white;
    std::vector<std::uint8_t> black;
};
const OutputPixels Rgb24Pixels{{0xFE, 0xFF, 0xFE}, {0, 0, 0}};
// White is what tells the two 16-bit layouts apart: RGB555 leaves the top bit clear, giving
// 0x7FFF, where RGB565 gives 0xFFFF. Black is the same in both.
const OutputPixels Rgb555Pixels{{0xFF, 0x7F}, {0, 0}};
const OutputPixels Rgb565Pixels{{0xFF, 0xFF}, {0, 0}};

// Picture row r is white when r is even, black when odd, in the output
// orientation; each row padded with zeros to a multiple of 4 bytes.
std::vector<std::uint8_t> StripedOutput(const OutputPixels& pixels, int width, int height, bool bottomUp) {
    std::vector<std::uint8_t> output;
    for (int row = 0; row < height; ++row) {
        const int pictureRow = bottomUp ? height - 1 - row : row;
        const std::vector<std::uint8_t>& pixel = pictureRow % 2 == 0 ? pixels.white : pixels.black;
        // The padding loop that follows can test the total size instead of the row's, because
        // every earlier row already ended on a multiple of 4. Six RGB24 pixels take 18 bytes and
        // get 2 more.
        for (int x = 0; x < width; ++x) output.insert(output.end(), pixel.begin(), pixel.end());
        while (output.size() % 4 != 0) output.push_back(0);
    }
    return output;
}

// Each script starts on a fresh, idle instance.
TEST(DecompressStates, EveryTransition) {
    enum Op { Begin, BeginRefused, Frame, FrameBadOutput, End };
    struct Step {
        Op op;
        LRESULT answer;
        std::int32_t activeAfter;
        bool converts;
    };
    struct Script {
        const char* name;
        std::vector<Step> steps;
    };
    const Script scripts[] = {
        {"idle begin", {{Begin, ICERR_OK, 1, false}}},
        {"idle begin refused", {{BeginRefused, ICERR_BADFORMAT, 0, false}}},
        {"active begin", {{Begin, ICERR_OK, 1, false}, {Begin, ICERR_OK, 1, false}}},
        {"active begin refused", {{Begin, ICERR_OK, 1, false}, {BeginRefused, ICERR_BADFORMAT, 1, false}}},
        {"active frame", {{Begin, ICERR_OK, 1, false}, {Frame, ICERR_OK, 1, true}, {Frame, ICERR_OK, 1, true}}},
        // A frame's output header must describe what the sequence writes.
        {"active frame, other output", {{Begin, ICERR_OK, 1, false}, {FrameBadOutput, ICERR_BADFORMAT, 1, false}}},
        {"idle frame", {{Frame, ICERR_OK, 0, true}, {End, ICERR_ERROR, 0, false}}},
        {"idle frame refused", {{FrameBadOutput, ICERR_BADFORMAT, 0, false}, {End, ICERR_ERROR, 0, false}}},
        {"active end", {{Begin, ICERR_OK, 1, false}, {End, ICERR_OK, 0, false}}},
        {"idle end", {{End, ICERR_ERROR, 0, false}}},
        {"two ends", {{Begin, ICERR_OK, 1, false}, {End, ICERR_OK, 0, false}, {End, ICERR_ERROR, 0, false}}},
        {"again after end",
         {{Begin, ICERR_OK, 1, false}, {End, ICERR_OK, 0, false}, {Begin, ICERR_OK, 1, false},
          {Frame, ICERR_OK, 1, true}, {End, ICERR_OK, 0, false}}},
    };
    const int width = 4, height = 2;
    const std::vector<std::uint8_t> source = Yuy2Frame(width, height, {235});
    for (const Script& script : scripts) {
        OpenInstance instance;
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            const Step& step = script.steps[i];
            BITMAPINFOHEADER input = Yuy2(width, height);
            const BITMAPINFOHEADER taken = Rgb(width, height, 24);
            const bool refuses = step.op == BeginRefused || step.op == FrameBadOutput;
            BITMAPINFOHEADER output = refuses ? RefusedOutput(zodazi::InputLayout::Yuy2, width, height) : taken;
            GuardedOutput pixels(OutputFrameBytes(zodazi::InputLayout::Yuy2, taken));
            LRESULT answer = 0;
            switch (step.op) {
                case Begin:
                case BeginRefused:
                    answer = instance.Begin(&input, &output);
                    break;
                case Frame:
                case FrameBadOutput:
                    answer = instance.Frame(&input, source.data(), &output, pixels.data());
                    break;
                case End:
                    answer = instance.End();
                    break;
            }
            EXPECT_EQ(answer, step.answer) << script.name << ", step " << i;
            // An end tells the state; a running sequence is begun again.
            BITMAPINFOHEADER begun = Rgb(width, height, 24);
            const bool active = instance.WasActive();
            if (active) {
                ASSERT_EQ(instance.Begin(&input, &begun), ICERR_OK);
            }
            EXPECT_EQ(active, step.activeAfter != 0) << script.name << ", step " << i;
            EXPECT_EQ(pixels.FirstWrittenFrom(0), step.converts ? 0 : -1) << script.name << ", step " << i;
            EXPECT_TRUE(pixels.TailUntouched()) << script.name << ", step " << i;
        }
    }
}

TEST_F(DecompressSequence, RefusedBeginKeepsTheRunningSequence) {
    BITMAPINFOHEADER input = Yuy2(320, 240);
    BITMAPINFOHEADER output = Rgb(320, 240, 24);
    ASSERT_EQ(instance.Begin(&input, &output), ICERR_OK);

    BITMAPINFOHEADER refused = RefusedOutput(zodazi::InputLayout::Yuy2, 320, -240);
    EXPECT_EQ(instance.Begin(&input, &refused), ICERR_BADFORMAT);
    EXPECT_EQ(instance.Begin(&input, nullptr), ICERR_BADFORMAT);
    BITMAPINFOHEADER topDownInput = Yuy2(320, -240);
    EXPECT_EQ(instance.Begin(&topDownInput, &output), ICERR_BADPARAM);
    EXPECT_EQ(refused.biSizeImage, 0u);
    // The first sequence still serves the frames: bottom-up RGB24.
    const std::vector<std::uint8_t> source = Yuy2Frame(320, 240, {235, 16});
    const std::size_t frameBytes = OutputFrameBytes(zodazi::InputLayout::Yuy2, output);
    GuardedOutput pixels(frameBytes);
    EXPECT_EQ(instance.Frame(&input, source.data(), nullptr, pixels.data()), ICERR_OK);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.data(), pixels.data() + frameBytes),
              StripedOutput(Rgb24Pixels, 320, 240, true));
    EXPECT_TRUE(instance.WasActive());
}

// Without an output header there is nothing to choose a converter for.
TEST_F(DecompressSequence, NoOutputHeaderNeverBegins) {
    BITMAPINFOHEADER input = Yuy2(4, 2);
    const std::vector<std::uint8_t> source = Yuy2Frame(4, 2, {235});
    GuardedOutput pixels(OutputFrameBytes(zodazi::InputLayout::Yuy2, Rgb(4, 2, 24)));

    EXPECT_EQ(instance.Begin(&input, nullptr), ICERR_BADFORMAT);
    EXPECT_FALSE(instance.WasActive());
    ICDECOMPRESSEX record = ExRecord(&input, source.data(), nullptr, pixels.data());
    EXPECT_EQ(instance.Send(ICM_DECOMPRESSEX_BEGIN, Arg(&record), sizeof(record)), ICERR_BADFORMAT);
    EXPECT_FALSE(instance.WasActive());
    EXPECT_EQ(instance.Send(ICM_DECOMPRESSEX, Arg(&record), sizeof(record)), ICERR_BADFORMAT);
    EXPECT_FALSE(instance.WasActive());
    EXPECT_EQ(instance.Frame(&input, source.data(), nullptr, pixels.data()), ICERR_BADFORMAT);
    EXPECT_FALSE(instance.WasActive());
    EXPECT_TRUE(pixels.Untouched());
}

// Judged before any implicit begin, so a refused idle frame completes no
// header either.
TEST_F(DecompressSequence, FrameWithoutHeaderOrPixelsIsRefused) {
    const std::vector<std::uint8_t> source = Yuy2Frame(4, 2, {235});
    for (const bool active : {false, true}) {
        BITMAPINFOHEADER input = Yuy2(4, 2);
        BITMAPINFOHEADER output = Rgb(4, 2, 24);
        if (active) {
            ASSERT_EQ(instance.Begin(&input, &output), ICERR_OK);
        }
        output.biSizeImage = 0;
        GuardedOutput pixels(OutputFrameBytes(zodazi::InputLayout::Yuy2, output));

        EXPECT_EQ(instance.Frame(nullptr, source.data(), &output, pixels.data()), ICERR_BADPARAM);
        EXPECT_EQ(instance.Frame(&input, nullptr, &output, pixels.data()), ICERR_BADPARAM);
        EXPECT_EQ(instance.Frame(&input, source.data(), &output, nullptr), ICERR_BADPARAM);
        ICDECOMPRESSEX record = ExRecord(&input, nullptr, &output, pixels.data());
        EXPECT_EQ(instance.Send(ICM_DECOMPRESSEX, Arg(&record), sizeof(record)), ICERR_BADPARAM);

        EXPECT_TRUE(pixels.Untouched()) << "active " << active;
        EXPECT_EQ(output.biSizeImage, 0u) << "active " << active;
        EXPECT_EQ(instance.WasActive(), active);
    }
}

// The converter sizes its writes by the frame's header, the buffers were
// sized by the begin's: a frame without an output header of its own may be
// smaller than the sequence, never larger, never of another layout, never of
// a size no converter serves.
TEST_F(DecompressSequence, ActiveFrameMustFitTheSequence) {
    struct Case {
        const char* name;
        DWORD layout;
        LONG width;
        LONG height;
    };
    const Case yuy2Refused[] = {
        {"odd width", FourccYuy2, 15, 8},    {"zero width", FourccYuy2, 0, 8},
        {"negative width", FourccYuy2, -16, 8}, {"zero height", FourccYuy2, 16, 0},
        {"top-down source", FourccYuy2, 16, -8}, {"wider", FourccYuy2, 18, 8},
        {"taller", FourccYuy2, 16, 9},        {"other layout", FourccI420, 16, 8},
        {"unknown layout", FourccYv12, 16, 8},
    };
    const Case i420Refused[] = {
        {"odd height", FourccI420, 16, 7}, {"odd width", FourccI420, 15, 8},
        {"wider", FourccI420, 18, 8},      {"other layout", FourccYuy2, 16, 8},
    };
    struct Sequence {
        DWORD layout;
        const Case* begin;
        const Case* end;
    };
    const Sequence sequences[] = {
        {FourccYuy2, std::begin(yuy2Refused), std::end(yuy2Refused)},
        {FourccI420, std::begin(i420Refused), std::end(i420Refused)},
    };
    const std::vector<std::uint8_t> source(4096, 128);
    for (const Sequence& sequence : sequences) {
        BITMAPINFOHEADER input = Header(sequence.layout, 16, 8, 16);
        BITMAPINFOHEADER output = Rgb(16, 8, 24);
        const std::size_t outputBytes = OutputFrameBytes(zodazi::InputFormatOf(sequence.layout)->layout, output);
        ASSERT_EQ(instance.Begin(&input, &output), ICERR_OK);
        for (const Case* c = sequence.begin; c != sequence.end; ++c) {
            BITMAPINFOHEADER frame = Header(c->layout, c->width, c->height, 16);
            frame.biSizeImage = 16 * 8 * 2;
            GuardedOutput pixels(outputBytes);
            EXPECT_EQ(instance.Frame(&frame, source.data(), nullptr, pixels.data()), ICERR_BADFORMAT) << c->name;
            EXPECT_TRUE(pixels.Untouched()) << c->name;
        }
        GuardedOutput pixels(outputBytes);
        EXPECT_EQ(instance.Frame(&input, source.data(), &output, pixels.data()), ICERR_OK);
        EXPECT_EQ(pixels.FirstWrittenFrom(0), 0);
        EXPECT_TRUE(pixels.TailUntouched());
        EXPECT_EQ(instance.End(), ICERR_OK);
    }
}

struct ConversionCase {
    std::string name;
    zodazi::InputLayout layout;
    DWORD compression;
    WORD bitCount;
    // Whether the instance is opened with the adapter quirk set.
    bool quirk;
    const OutputPixels* pixels;  // null: the source copied
};

// What an output header asks for, stated here apart from the table: the
// adapter quirk changes only what 16-bit BI_BITFIELDS output is. The copy's
// are the source's bytes (null); `known` is false for a header this test
// has no expectation of.
const OutputPixels* PixelsAskedFor(DWORD compression, WORD bitCount, bool quirk, bool& known) {
    known = true;
    if (compression == BI_RGB && bitCount == 24) return &Rgb24Pixels;
    if (compression == BI_RGB && bitCount == 16) return &Rgb555Pixels;
    if (compression == BI_BITFIELDS && bitCount == 16) return quirk ? &Rgb555Pixels : &Rgb565Pixels;
    known = compression == FourccYuy2 && bitCount == 16;
    return nullptr;
}

// Begin, one frame, end, through the plain or the EX messages. Whatever the
// frame is marked (hurry-up, preroll, not a key frame), it is converted.
void ConvertOneFrame(const ConversionCase& c, int width, int height, LONG outputHeight, bool ex) {
    const OpenInstance instance(LibrarySettings(c.quirk));
    const std::vector<std::uint8_t> source = SourceFrame(c.layout, width, height, {235, 16});
    BITMAPINFOHEADER input = Source(c.layout, width, height);
    BITMAPINFOHEADER output = Header(c.compression, width, outputHeight, c.bitCount);
    const std::vector<std::uint8_t> expected =
        c.pixels ? StripedOutput(*c.pixels, width, height, outputHeight > 0) : source;
    GuardedOutput pixels(expected.size());
    if (ex) {
        ICDECOMPRESSEX record = ExRecord(&input, source.data(), &output, pixels.data());
        record.dwFlags = EveryFrameFlag;
        ASSERT_EQ(instance.Send(ICM_DECOMPRESSEX_BEGIN, Arg(&record), sizeof(record)), ICERR_OK);
        EXPECT_EQ(instance.Send(ICM_DECOMPRESSEX, Arg(&record), sizeof(record)), ICERR_OK);
        EXPECT_EQ(instance.Send(ICM_DECOMPRESSEX_END), ICERR_OK);
    } else {
        ASSERT_EQ(instance.Begin(&input, &output), ICERR_OK);
        ICDECOMPRESS frame{};
        frame.dwFlags = EveryFrameFlag;
        frame.lpbiInput = &input;
        frame.lpInput = const_cast<std::uint8_t*>(source.data());
        frame.lpbiOutput = &output;
        frame.lpOutput = pixels.data();
        frame.ckid = 0xFFFFFFFF;
        EXPECT_EQ(instance.Send(ICM_DECOMPRESS, Arg(&frame), sizeof(frame)), ICERR_OK);
        EXPECT_EQ(instance.End(), ICERR_OK);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.data(), pixels.data() + expected.size()), expected);
    EXPECT_TRUE(pixels.TailUntouched());
}

TEST_F(DecompressSequence, FramesConvert) {
    // Every output header of the table, with the quirk clear and set.
    std::vector<ConversionCase> cases;
    for (const zodazi::ConversionLine& line : zodazi::ConversionLines) {
        for (const bool quirk : {false, true}) {
            bool known = false;
            const OutputPixels* pixels = PixelsAskedFor(line.compression, line.bitCount, quirk, known);
            const std::string name = std::string(zodazi::NameOf(line.input)) + " to compression " +
                                     std::to_string(line.compression) + ", " + std::to_string(line.bitCount) +
                                     " bits" + (quirk ? ", quirk" : "");
            EXPECT_TRUE(known) << name << ": no expectation of what this header asks for";
            if (known) cases.push_back({name, line.input, line.compression, line.bitCount, quirk, pixels});
        }
    }
    const int height = 4;
    // 6 pixels wide: rows that end inside a group of the vector kernels.
    for (const int width : {8, 6}) {
        for (const ConversionCase& c : cases) {
            for (const LONG outputHeight : {height, -height}) {
                for (const bool ex : {false, true}) {
                    SCOPED_TRACE(c.name + ", width " + std::to_string(width) +
                                 (outputHeight > 0 ? ", bottom-up" : ", top-down") + (ex ? ", EX" : ""));
                    ConvertOneFrame(c, width, height, outputHeight, ex);
                }
            }
        }
    }
}

// The second begin comes without an end and differs in both depth and orientation. A leftover
// RGB24 converter would write 24 bytes where 16 are expected, and a leftover bottom-up order would
// put the black row first.
TEST_F(DecompressSequence, SecondBeginServesTheFrames) {
    BITMAPINFOHEADER input = Yuy2(4, 2);
    BITMAPINFOHEADER rgb24 = Rgb(4, 2, 24);
    BITMAPINFOHEADER rgb555 = Rgb(4, -2, 16);
    ASSERT_EQ(instance.Begin(&input, &rgb24), ICERR_OK);
    ASSERT_EQ(instance.Begin(&input, &rgb555), ICERR_OK);

    const std::vector<std::uint8_t> source = Yuy2Frame(4, 2, {235, 16});
    GuardedOutput pixels(4 * 2 * 2);
    EXPECT_EQ(instance.Frame(&input, source.data(), &rgb555, pixels.data()), ICERR_OK);
    const std::vector<std::uint8_t> expected = StripedOutput(Rgb555Pixels, 4, 2, false);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.data(), pixels.data() + expected.size()), expected);
    EXPECT_TRUE(pixels.TailUntouched());
}

// A frame smaller than the sequence is converted with its own width, height
// and biSizeImage: two of its four rows, placed bottom-up in a 8-pixel-wide
// picture of 4 rows; with no output header, or one of the frame's size.
TEST_F(DecompressSequence, SmallerFrameUsesItsOwnSizes) {
    BITMAPINFOHEADER input = Yuy2(16, 8);
    BITMAPINFOHEADER output = Rgb(16, 8, 24);
    ASSERT_EQ(instance.Begin(&input, &output), ICERR_OK);

    BITMAPINFOHEADER frame = Yuy2(8, 4);
    frame.biSizeImage = 2 * 8 * 2;
    const std::vector<std::uint8_t> source = Yuy2Frame(8, 4, {235});
    BITMAPINFOHEADER frameOutput = Rgb(8, 4, 24);
    for (BITMAPINFOHEADER* header : {static_cast<BITMAPINFOHEADER*>(nullptr), &frameOutput}) {
        GuardedOutput pixels(OutputFrameBytes(zodazi::InputLayout::Yuy2, output));
        EXPECT_EQ(instance.Frame(&frame, source.data(), header, pixels.data()), ICERR_OK);

        const std::size_t rowBytes = OutputFrameBytes(zodazi::InputLayout::Yuy2, frameOutput) / frameOutput.biHeight;
        EXPECT_EQ(pixels.FirstWrittenFrom(0), static_cast<long>(2 * rowBytes));
        for (std::size_t i = 2 * rowBytes; i < 4 * rowBytes; ++i)
            ASSERT_EQ(pixels[i], Rgb24Pixels.white[i % 3]) << "byte " << i;
        EXPECT_EQ(pixels.FirstWrittenFrom(4 * rowBytes), -1);
    }
}

// What an idle instance writes for a striped frame under these headers: the
// bytes its output header asks for, in its orientation.
std::vector<std::uint8_t> ExpectedOwnFrame(zodazi::InputLayout layout, const BITMAPINFOHEADER& output, int width,
                                           int height) {
    bool known = false;
    const OutputPixels* pixels = PixelsAskedFor(output.biCompression, output.biBitCount, false, known);
    if (!pixels) return SourceFrame(layout, width, height, {235, 16});
    return StripedOutput(*pixels, width, height, output.biHeight > 0);
}

// On an active instance, a frame the begun converter may not serve is
// converted by its own headers when the query takes them as a pair (a
// DirectShow filter begins with its input format as the output, then sends
// every frame with the RGB header it connected), into exactly the buffer its
// output header describes; the sequence goes on. A frame the query refuses
// is refused as before, and one that fits the sequence is the begun
// converter's, whatever orientation its header asks for.
TEST_F(DecompressSequence, ActiveFrameOfAnotherPairIsConvertedByItsOwnHeaders) {
    enum Writes { Own, Begun, Nothing };
    struct Case {
        const char* name;
        zodazi::InputLayout begunLayout;
        BITMAPINFOHEADER begun;  // output header of the begin, 16x8
        zodazi::InputLayout layout;
        LONG width, height;       // the frame's source
        bool withHeader;
        BITMAPINFOHEADER output;  // the frame's output header
        LRESULT answer;
        Writes writes;
    };
    using zodazi::InputLayout;
    BITMAPINFOHEADER shortBuffer = Rgb(6, 4, 24);
    shortBuffer.biSizeImage = 6 * 4 * 3;  // rows of 18 bytes padded to 20
    BITMAPINFOHEADER longHeader = Rgb(16, 8, 16);
    longHeader.biSize = 44;
    const Case cases[] = {
        {"copy sequence, RGB24 frame", InputLayout::Yuy2, Header(FourccYuy2, 16, 8, 16), InputLayout::Yuy2, 16, 8,
         true, Rgb(16, 8, 24), ICERR_OK, Own},
        {"RGB24 sequence, top-down RGB555 frame", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::Yuy2, 16, 8, true,
         Rgb(16, -8, 16), ICERR_OK, Own},
        {"RGB565 sequence, copy frame", InputLayout::Yuy2, Header(BI_BITFIELDS, 16, 8, 16), InputLayout::Yuy2, 16, 8,
         true, Header(FourccYuy2, 16, 8, 16), ICERR_OK, Own},
        {"RGB555 sequence, RGB565 frame", InputLayout::Yuy2, Rgb(16, 8, 16), InputLayout::Yuy2, 16, 8, true,
         Header(BI_BITFIELDS, 16, -8, 16), ICERR_OK, Own},
        {"I420 sequence, YUY2 frame", InputLayout::I420, Rgb(16, 8, 24), InputLayout::Yuy2, 16, 8, true,
         Rgb(16, 8, 16), ICERR_OK, Own},
        {"YUY2 sequence, I420 frame", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::I420, 16, 8, true,
         Rgb(16, -8, 24), ICERR_OK, Own},
        {"larger frame with its own header", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::Yuy2, 32, 16, true,
         Rgb(32, 16, 24), ICERR_OK, Own},
        {"smaller frame of another output", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::Yuy2, 6, 4, true,
         Rgb(6, 4, 16), ICERR_OK, Own},
        {"other orientation", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::Yuy2, 16, 8, true, Rgb(16, -8, 24),
         ICERR_OK, Begun},
        // Refused by the query, answered as the sequence's rules answer.
        {"YUY2 frame, a pair refused", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::Yuy2, 16, 8, true,
         RefusedOutput(InputLayout::Yuy2, 16, 8), ICERR_BADFORMAT, Nothing},
        {"I420 frame, a pair refused", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::I420, 16, 8, true,
         RefusedOutput(InputLayout::I420, 16, 8), ICERR_BADFORMAT, Nothing},
        {"header narrower than its frame", InputLayout::Yuy2, Rgb(16, 8, 16), InputLayout::Yuy2, 16, 8, true,
         Rgb(14, 8, 24), ICERR_BADFORMAT, Nothing},
        {"larger frame, header of the sequence", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::Yuy2, 32, 16, true,
         Rgb(16, 8, 24), ICERR_BADFORMAT, Nothing},
        {"buffer of packed rows", InputLayout::Yuy2, Rgb(16, 8, 16), InputLayout::Yuy2, 6, 4, true, shortBuffer,
         ICERR_BADFORMAT, Nothing},
        {"44-byte header", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::Yuy2, 16, 8, true, longHeader,
         ICERR_BADFORMAT, Nothing},
        {"top-down source", InputLayout::Yuy2, Rgb(16, 8, 16), InputLayout::Yuy2, 16, -8, true, Rgb(16, 8, 24),
         ICERR_BADFORMAT, Nothing},
        // Without an output header there is no pair to judge.
        {"I420 frame, no header", InputLayout::Yuy2, Rgb(16, 8, 24), InputLayout::I420, 16, 8, false, {},
         ICERR_BADFORMAT, Nothing},
    };
    for (const Case& c : cases) {
        for (const bool ex : {false, true}) {
            const std::string name = std::string(c.name) + (ex ? ", EX" : "");
            const OpenInstance instance;
            BITMAPINFOHEADER begunInput = Source(c.begunLayout, 16, 8);
            BITMAPINFOHEADER begun = c.begun;
            ASSERT_EQ(instance.Begin(&begunInput, &begun), ICERR_OK) << name;
            const BITMAPINFOHEADER begunAfter = begun;

            BITMAPINFOHEADER input = Source(c.layout, c.width, c.height);
            const int rows = c.height < 0 ? -c.height : c.height;
            const std::vector<std::uint8_t> source = SourceFrame(c.layout, c.width, rows, {235, 16});
            BITMAPINFOHEADER output = c.output;
            const BITMAPINFOHEADER outputBefore = output;
            BITMAPINFOHEADER* header = c.withHeader ? &output : nullptr;
            std::vector<std::uint8_t> expected;
            if (c.writes == Own) expected = ExpectedOwnFrame(c.layout, output, c.width, rows);
            if (c.writes == Begun) expected = ExpectedOwnFrame(c.begunLayout, begun, c.width, rows);
            GuardedOutput pixels(expected.size());
            LRESULT answer = 0;
            if (ex) {
                ICDECOMPRESSEX record = ExRecord(&input, source.data(), header, pixels.data());
                answer = instance.Send(ICM_DECOMPRESSEX, Arg(&record), sizeof(record));
            } else {
                answer = instance.Frame(&input, source.data(), header, pixels.data());
            }
            EXPECT_EQ(answer, c.answer) << name;
            EXPECT_EQ(std::vector<std::uint8_t>(pixels.data(), pixels.data() + expected.size()), expected) << name;
            EXPECT_TRUE(pixels.TailUntouched()) << name;
            EXPECT_EQ(std::memcmp(&output, &outputBefore, sizeof(output)), 0) << name << ": output header written";

            // The sequence goes on as it was begun.
            const std::vector<std::uint8_t> begunSource = SourceFrame(c.begunLayout, 16, 8, {235, 16});
            const std::vector<std::uint8_t> begunExpected = ExpectedOwnFrame(c.begunLayout, begunAfter, 16, 8);
            GuardedOutput begunPixels(begunExpected.size());
            EXPECT_EQ(instance.Frame(&begunInput, begunSource.data(), nullptr, begunPixels.data()), ICERR_OK) << name;
            EXPECT_EQ(std::vector<std::uint8_t>(begunPixels.data(), begunPixels.data() + begunExpected.size()),
                      begunExpected)
                << name;
            EXPECT_TRUE(instance.WasActive()) << name;
        }
    }
}

// A 4 by 2 frame has 16 bytes. A source size from 1 to 16 is copied to the exact byte, 17 is cut
// to 16, and zero or a negative size means the whole frame.
TEST(FrameCopy, CopiesTheSourceSizeCappedAtTheFrame) {
    struct Case {
        std::int32_t sourceSize;
        std::int32_t copied;
    };
    const int width = 4, height = 2;
    const std::int32_t frameBytes = 2 * width * height;
    const Case cases[] = {
        {7, 7}, {1, 1}, {4, 4}, {15, 15}, {0, frameBytes}, {frameBytes, frameBytes}, {frameBytes + 1, frameBytes},
        {-1, frameBytes},
    };
    // Holds 16 bytes more than the frame, with a different value in each, so a copy that runs on
    // or starts at the wrong place does not match.
    std::vector<std::uint8_t> source(frameBytes + 16);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i + 1);
    for (const Case& c : cases) {
        // The sign of the height changes neither the number of bytes copied nor their order.
        for (const LONG h : {height, -height}) {
            // No picture bytes are asked for, so the copy goes entirely into the guarded area,
            // where the first byte after the expected count can be checked for every case.
            GuardedOutput pixels(0);
            // The scalar kernels are chosen outright, so the result does not depend on the
            // processor that runs the test.
            EXPECT_EQ(zodazi::CopyFrame(zodazi::SelectKernels(zodazi::CpuLevel::Scalar), source.data(), pixels.data(),
                                        c.sourceSize, width, h),
                      c.copied)
                << c.sourceSize;
            EXPECT_EQ(std::memcmp(pixels.data(), source.data(), static_cast<std::size_t>(c.copied)), 0)
                << c.sourceSize;
            EXPECT_EQ(pixels.FirstWrittenFrom(static_cast<std::size_t>(c.copied)), -1) << c.sourceSize;
        }
    }
}

}  // namespace
}  // namespace driver_test
