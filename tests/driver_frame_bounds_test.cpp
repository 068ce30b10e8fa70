// Frames whose headers disagree with their buffers, through DriverProc: every
// header and buffer ends flush against a no-access page, so a read or write
// past what the headers describe faults instead of passing unseen.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/driver_test_support.h"
#include "tests/guarded_caller.h"

namespace driver_test {
namespace {

using kernel_test::FaultNote;

constexpr std::uint8_t Prefill = 0xC3;

bool AllAre(const std::uint8_t* bytes, std::size_t size, std::uint8_t value, std::size_t from = 0) {
    for (std::size_t i = from; i < size; ++i)
        if (bytes[i] != value) return false;
    return true;
}

LRESULT SendFrame(const OpenInstance& instance, BITMAPINFOHEADER* source, const void* sourceBits,
                  BITMAPINFOHEADER* destination, void* destinationBits, bool ex) {
    if (!ex) return instance.Frame(source, sourceBits, destination, destinationBits);
    ICDECOMPRESSEX record = ExRecord(source, sourceBits, destination, destinationBits);
    return instance.Send(ICM_DECOMPRESSEX, Arg(&record), sizeof(record));
}

// One frame whose source header says `sizeImage`, from a source buffer of
// `sourceBytes`, on an idle instance or one whose sequence began with the
// same headers, by the plain or the EX message.
struct ShortSourceFrame {
    BITMAPINFOHEADER input;
    BITMAPINFOHEADER output;
    DWORD sizeImage;
    std::size_t sourceBytes;
    bool active;
    bool ex;
};

struct FrameOutcome {
    LRESULT answer;
    std::int32_t activeAfter;
    std::vector<std::uint8_t> destination;  // started as Prefill
};

FrameOutcome SendShortSourceFrame(const ShortSourceFrame& f, const std::string& name) {
    OpenInstance instance;
    BITMAPINFOHEADER input = f.input;
    GuardedHeader output(f.output);
    if (f.active) {
        EXPECT_EQ(instance.Begin(&input, output.get()), ICERR_OK) << name;
    }
    input.biSizeImage = f.sizeImage;
    GuardedHeader source(input);
    GuardedPixels sourceBits(f.sourceBytes, 0x80);
    GuardedPixels destination(OutputFrameBytes(zodazi::InputFormatOf(f.input.biCompression)->layout, f.output),
                              Prefill);
    const FaultNote note(name);
    FrameOutcome outcome;
    outcome.answer =
        SendFrame(instance, source.get(), sourceBits.data(), output.get(), destination.data(), f.ex);
    outcome.activeAfter = instance.WasActive() ? 1 : 0;
    outcome.destination.assign(destination.data(), destination.data() + destination.size());
    return outcome;
}

std::string Name(DWORD sizeImage, bool active, bool ex) {
    return std::to_string(sizeImage) + (active ? " active" : " idle") + (ex ? " EX" : "");
}


// A YUY2 biSizeImage short of the frame: whole rows convert, then the whole
// pixel pairs of the partial row; no byte at or past the amount is read,
// because the source buffer ends there.
TEST(FrameBounds, Yuy2ReadsNoMoreThanItsSourceSize) {
    struct Case {
        DWORD amount;
        std::size_t writtenPixels;  // picture pixels in reading order
    };
    const Case cases[] = {{1000, 320 + 180}, {1, 0}, {3, 0}, {4, 2}, {640, 320}, {153599, 320 * 239 + 318}};
    for (const Case& c : cases) {
        for (const bool active : {false, true}) {
            for (const bool ex : {false, true}) {
                const std::string name = Name(c.amount, active, ex);
                const FrameOutcome outcome =
                    SendShortSourceFrame({Yuy2(320, 240), Rgb(320, -240, 24), c.amount, c.amount, active, ex}, name);
                EXPECT_EQ(outcome.answer, ICERR_OK) << name;
                // Top-down rows of 960 bytes: pixels in reading order.
                EXPECT_TRUE(AllAre(outcome.destination.data(), outcome.destination.size(), Prefill, 3 * c.writtenPixels)) << name;
                if (c.writtenPixels) {
                    EXPECT_NE(outcome.destination[3 * c.writtenPixels - 1], Prefill) << name;
                }
                EXPECT_EQ(outcome.activeAfter, active ? 1 : 0) << name;
            }
        }
    }
}

// A source's frame size is judged for any width and height a header can
// hold: 16-bit pixels at the largest of both pass 2^63 bits (a constant
// expression that overflowed would not compile).
static_assert(zodazi::InputFormats[0].bitsPerPixel == 16 &&
              zodazi::InputFormats[0].FrameBytes(INT32_MAX, std::int64_t{1} << 31) ==
                  std::int64_t{INT32_MAX} << 32);

// The converters of a layout that reads its whole frame (I420's) read it
// whatever biSizeImage says: a nonzero biSizeImage short of it is refused
// before anything is read or written, and the instance keeps its state.
TEST(FrameBounds, WholeFrameShorterThanItsSizeIsRefused) {
    bool tested = false;
    for (const zodazi::InputFormat& format : zodazi::InputFormats) {
        if (!format.readsWholeFrame) continue;
        tested = true;
        const DWORD frame = static_cast<DWORD>(format.FrameBytes(320, 240));
        // Into the output of the layout's first conversion.
        const zodazi::Conversion* row = nullptr;
        for (const zodazi::Conversion& c : zodazi::Conversions)
            if (!row && c.input == format.layout) row = &c;
        ASSERT_NE(row, nullptr) << format.name;
        struct Case {
            DWORD sizeImage;
            std::size_t buffer;
            LRESULT answer;
        };
        const Case cases[] = {
            {frame - 1, frame - 1, ICERR_BADFORMAT}, {1, 1, ICERR_BADFORMAT},  {frame / 2, frame / 2, ICERR_BADFORMAT},
            {0, frame, ICERR_OK},                    {frame, frame, ICERR_OK}, {frame + 1, frame + 1, ICERR_OK},
            {0xFFFFFFFFu, frame, ICERR_OK},
        };
        for (const Case& c : cases) {
            for (const bool active : {false, true}) {
                for (const bool ex : {false, true}) {
                    const std::string name = std::string(format.name) + " " + Name(c.sizeImage, active, ex);
                    const FrameOutcome outcome = SendShortSourceFrame(
                        {Source(format.layout, 320, 240), Header(row->compression, 320, 240, row->bitCount),
                         c.sizeImage, c.buffer, active, ex},
                        name);
                    EXPECT_EQ(outcome.answer, c.answer) << name;
                    EXPECT_EQ(AllAre(outcome.destination.data(), outcome.destination.size(), Prefill),
                              c.answer != ICERR_OK)
                        << name;
                    EXPECT_EQ(outcome.activeAfter, active ? 1 : 0) << name;
                }
            }
        }
    }
    EXPECT_TRUE(tested) << "no layout of the table reads its whole frame";
}

// On an active instance a frame's own output header, when it carries one,
// sizes the caller's buffer: it must describe what the begun converter
// writes, or a pair the query takes, which converts it, at the frame's size,
// or nothing is written. The sign of its height is not compared with the
// sequence's: the begun orientation serves a frame of the begun output.
TEST(FrameBounds, ActiveFrameOutputHeaderBoundsItsBuffer) {
    struct Case {
        const char* name;
        DWORD layout;
        BITMAPINFOHEADER begun;
        BITMAPINFOHEADER frame;
        LRESULT answer;
    };
    const Case cases[] = {
        {"RGB24 sequence, RGB555 frame", FourccYuy2, Rgb(320, 240, 24), Rgb(320, 240, 16), ICERR_OK},
        {"RGB555 sequence, RGB24 frame", FourccYuy2, Rgb(320, 240, 16), Rgb(320, 240, 24), ICERR_OK},
        {"RGB565 sequence, RGB555 frame", FourccYuy2, Header(BI_BITFIELDS, 320, 240, 16), Rgb(320, 240, 16),
         ICERR_OK},
        {"copy sequence, RGB24 frame", FourccYuy2, Header(FourccYuy2, 320, 240, 16), Rgb(320, -240, 24), ICERR_OK},
        {"RGB24 sequence, copy frame", FourccYuy2, Rgb(320, 240, 24), Header(FourccYuy2, 320, 240, 16), ICERR_OK},
        {"narrower header", FourccYuy2, Rgb(320, 240, 24), Rgb(318, 240, 24), ICERR_BADFORMAT},
        {"shorter header", FourccYuy2, Rgb(320, 240, 24), Rgb(320, 239, 24), ICERR_BADFORMAT},
        {"narrower header of another output", FourccYuy2, Rgb(320, 240, 24), Rgb(318, 240, 16), ICERR_BADFORMAT},
        {"I420 RGB555 sequence, RGB24 frame", FourccI420, Rgb(320, 240, 16), Rgb(320, 240, 24), ICERR_OK},
        {"same header", FourccYuy2, Rgb(320, 240, 24), Rgb(320, 240, 24), ICERR_OK},
        {"other orientation", FourccYuy2, Rgb(320, 240, 24), Rgb(320, -240, 24), ICERR_OK},
        {"I420 same header", FourccI420, Rgb(320, -240, 24), Rgb(320, -240, 24), ICERR_OK},
    };
    for (const Case& c : cases) {
        for (const bool ex : {false, true}) {
            const std::string name = std::string(c.name) + (ex ? " EX" : "");
            OpenInstance instance;
            BITMAPINFOHEADER input = Source(zodazi::InputFormatOf(c.layout)->layout, 320, 240);
            BITMAPINFOHEADER begun = c.begun;
            ASSERT_EQ(instance.Begin(&input, &begun), ICERR_OK) << name;
            GuardedHeader source(input);
            GuardedPixels sourceBits(input.biSizeImage, 0x80);
            // The buffer the frame's own header describes, nothing more.
            GuardedHeader frame(c.frame);
            const LONG rows = c.frame.biHeight < 0 ? -c.frame.biHeight : c.frame.biHeight;
            GuardedPixels destination(static_cast<std::size_t>(rows) * c.frame.biWidth * c.frame.biBitCount / 8,
                                      Prefill);
            const FaultNote note(name);
            EXPECT_EQ(SendFrame(instance, source.get(), sourceBits.data(), frame.get(),
                                destination.data(), ex),
                      c.answer)
                << name;
            EXPECT_EQ(AllAre(destination.data(), destination.size(), Prefill), c.answer != ICERR_OK) << name;
            EXPECT_TRUE(instance.WasActive()) << name;
        }
    }
}

}  // namespace
}  // namespace driver_test
