// Careless callers, through DriverProc: output buffers sized by a nonzero
// biSizeImage short of the padded image, headers shorter than the 40-byte
// record, EX frames asking for part of an image, ICOPEN records shorter than
// the record. Every header, record and buffer is exactly as large as the
// caller says and ends flush against a no-access page.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "converters/bitmap_rows.h"
#include "tests/driver_test_support.h"
#include "tests/guarded_caller.h"

namespace driver_test {
namespace {

constexpr std::uint8_t Fill = 0xC3;

LONG Rows(const BITMAPINFOHEADER& header) { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }

// Bitmap rows padded to 4 bytes: what a frame writes.
std::size_t PaddedImage(const BITMAPINFOHEADER& output) {
    return static_cast<std::size_t>(Rows(output)) *
           static_cast<std::size_t>(zodazi::BitmapRowBytes(output.biBitCount / 8, output.biWidth));
}

BITMAPINFOHEADER InputFor(DWORD layout, const BITMAPINFOHEADER& output) {
    return layout == FourccI420 ? I420(output.biWidth, Rows(output)) : Yuy2(output.biWidth, Rows(output));
}

// The ways a caller hands the driver an output header: the two queries, the
// two begins, frames on an idle instance, and frames on an instance whose
// sequence began with a sound header of the same format.
enum class Way { Query, ExQuery, Begin, ExBegin, IdleFrame, IdleExFrame, ActiveFrame, ActiveExFrame };
constexpr Way Ways[] = {Way::Query,     Way::ExQuery,     Way::Begin,       Way::ExBegin,
                        Way::IdleFrame, Way::IdleExFrame, Way::ActiveFrame, Way::ActiveExFrame};
const char* const WayNames[] = {"query", "EX query", "begin", "EX begin", "idle frame", "idle EX frame",
                                "active frame", "active EX frame"};

bool Active(Way way) { return way == Way::ActiveFrame || way == Way::ActiveExFrame; }
bool Begins(Way way) { return way == Way::Begin || way == Way::ExBegin; }

// One message of `way` with the caller's memory; `rectangles` edits the EX
// record's rectangles (whole by default).
template <typename EditRectangles>
LRESULT SendWay(const OpenInstance& instance, Way way, BITMAPINFOHEADER* input, const void* inputBits,
                BITMAPINFOHEADER* output, void* outputBits, EditRectangles rectangles) {
    const bool frame = way >= Way::IdleFrame;
    ICDECOMPRESSEX ex = ExRecord(input, frame ? inputBits : nullptr, output, frame ? outputBits : nullptr);
    rectangles(ex);
    const GuardedBlock record(sizeof(ex), &ex, sizeof(ex));
    const LPARAM exArg = Arg(record.data());
    switch (way) {
        case Way::Query: return instance.Query(input, output);
        case Way::ExQuery: return instance.Send(ICM_DECOMPRESSEX_QUERY, exArg, sizeof(ex));
        case Way::Begin: return instance.Begin(input, output);
        case Way::ExBegin: return instance.Send(ICM_DECOMPRESSEX_BEGIN, exArg, sizeof(ex));
        case Way::IdleFrame:
        case Way::ActiveFrame: return instance.Frame(input, inputBits, output, outputBits);
        case Way::IdleExFrame:
        case Way::ActiveExFrame: return instance.Send(ICM_DECOMPRESSEX, exArg, sizeof(ex));
    }
    return ICERR_ERROR;
}

void WholeRectangles(ICDECOMPRESSEX&) {}

// What the instance answers an end with tells its state: OK while active.
LRESULT StateAfter(const OpenInstance& instance) { return instance.End(); }

// A caller that sizes its output buffer by its own nonzero biSizeImage, as
// many size 24-bit frames (w·h·3, as Wine's DirectShow decompressor does):
// below the padded image, every way is refused, writes nothing and leaves
// the instance's state as it was; 0, or at least the image, converts.
TEST(CarelessCaller, OutputBufferSizedBelowTheImageIsRefused) {
    struct Case {
        const char* name;
        DWORD layout;
        BITMAPINFOHEADER output;
        DWORD sizeImage;
        LRESULT answer;
    };
    const Case cases[] = {
        {"854x480 RGB24 as w*h*3", FourccYuy2, Rgb(854, 480, 24), 854 * 480 * 3, ICERR_BADFORMAT},
        {"1366x768 top-down RGB24 as w*h*3", FourccI420, Rgb(1366, -768, 24), 1366 * 768 * 3, ICERR_BADFORMAT},
        {"322x240 RGB555 a byte short", FourccYuy2, Rgb(322, 240, 16), 2 * 322 * 240 - 1, ICERR_BADFORMAT},
        {"I420 RGB555 a byte short", FourccI420, Rgb(64, -8, 16), 2 * 64 * 8 - 1, ICERR_BADFORMAT},
        {"copy a byte short", FourccYuy2, Header(FourccYuy2, 320, -240, 16), 2 * 320 * 240 - 1, ICERR_BADFORMAT},
        {"RGB565 of 1 byte", FourccYuy2, Header(BI_BITFIELDS, 64, 8, 16), 1, ICERR_BADFORMAT},
        {"854x480 RGB24 padded", FourccYuy2, Rgb(854, 480, 24), 1230720, ICERR_OK},
        {"854x480 RGB24 above the image", FourccI420, Rgb(854, -480, 24), 1230721, ICERR_OK},
        {"0xFFFC7C00 read as unsigned", FourccYuy2, Rgb(320, -240, 16), 0xFFFC7C00, ICERR_OK},
        {"0: completed", FourccI420, Rgb(854, 480, 24), 0, ICERR_OK},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER input = InputFor(c.layout, c.output);
        const std::size_t image = PaddedImage(c.output);
        const std::size_t owned = c.sizeImage != 0 && c.sizeImage < image ? c.sizeImage : image;
        const std::vector<std::uint8_t> source(input.biSizeImage, 0x80);
        for (const Way way : Ways) {
            const std::string name = std::string(c.name) + ", " + WayNames[static_cast<int>(way)];
            const kernel_test::FaultNote note(name);
            OpenInstance instance;
            if (Active(way)) {
                BITMAPINFOHEADER begun = c.output;
                ASSERT_EQ(instance.Begin(&input, &begun), ICERR_OK) << name;
            }
            BITMAPINFOHEADER output = c.output;
            output.biSizeImage = c.sizeImage;
            GuardedHeader header(output);
            GuardedPixels pixels(owned, Fill);
            EXPECT_EQ(SendWay(instance, way, &input, source.data(), header.get(), pixels.data(), WholeRectangles),
                      c.answer)
                << name;
            if (c.answer != ICERR_OK) {
                EXPECT_TRUE(header.Unchanged()) << name;
                EXPECT_TRUE(pixels.Unchanged()) << name;
            }
            const bool activeAfter = Active(way) || (Begins(way) && c.answer == ICERR_OK);
            EXPECT_EQ(StateAfter(instance), activeAfter ? ICERR_OK : ICERR_ERROR) << name;
        }
    }
}

// A header's biSize bounds every read of it. An input header shorter than
// the record is refused by every message that takes one, an output header
// by every message that judges it, with nothing read past biSize (the block
// ends there) and nothing written; headers of 40 bytes or more are read as
// far as the record goes.
TEST(CarelessCaller, HeadersShorterThanTheRecordAreRefused) {
    struct Case {
        const char* name;
        DWORD inputSize;
        DWORD outputSize;
        LRESULT answer;
    };
    const Case cases[] = {
        {"12-byte input header", 12, 40, ICERR_BADFORMAT},
        {"36-byte input header", 36, 40, ICERR_BADFORMAT},
        {"12-byte output header", 40, 12, ICERR_BADFORMAT},
        {"36-byte output header", 40, 36, ICERR_BADFORMAT},
        {"44-byte input header", 44, 40, ICERR_OK},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER input = Yuy2(320, 240);
        input.biSize = c.inputSize;
        BITMAPINFOHEADER output = Rgb(320, 240, 24);
        output.biSize = c.outputSize;
        const std::vector<std::uint8_t> source(2 * 320 * 240, 0x80);
        for (const Way way : Ways) {
            const std::string name = std::string(c.name) + ", " + WayNames[static_cast<int>(way)];
            const kernel_test::FaultNote note(name);
            OpenInstance instance;
            if (Active(way)) {
                BITMAPINFOHEADER begunInput = Yuy2(320, 240), begunOutput = Rgb(320, 240, 24);
                ASSERT_EQ(instance.Begin(&begunInput, &begunOutput), ICERR_OK) << name;
            }
            GuardedHeader inputHeader(input, c.inputSize);
            GuardedHeader outputHeader(output, c.outputSize);
            GuardedPixels pixels(PaddedImage(output), Fill);
            EXPECT_EQ(SendWay(instance, way, inputHeader.get(), source.data(), outputHeader.get(), pixels.data(),
                              WholeRectangles),
                      c.answer)
                << name;
            EXPECT_TRUE(inputHeader.Unchanged()) << name;
            if (c.answer != ICERR_OK) {
                EXPECT_TRUE(outputHeader.Unchanged()) << name;
                EXPECT_TRUE(pixels.Unchanged()) << name;
            }
        }
    }
}

// The proposal, and the question for its size, refuse a short input header;
// one of 40 bytes or more gives its first 40 bytes.
TEST(CarelessCaller, ProposalReadsNoMoreThanTheInputHeader) {
    for (const DWORD size : {12u, 16u, 36u, 40u, 44u}) {
        const kernel_test::FaultNote note("proposal from a " + std::to_string(size) + "-byte header");
        OpenInstance instance;
        BITMAPINFOHEADER input = I420(322, 240);
        input.biSize = size;
        GuardedHeader header(input, size);
        GuardedBlock proposal(sizeof(BITMAPINFOHEADER), nullptr, 0);
        const bool taken = size >= sizeof(BITMAPINFOHEADER);
        EXPECT_EQ(instance.Send(ICM_DECOMPRESS_GET_FORMAT, Arg(header.get()), 0),
                  taken ? LRESULT{sizeof(BITMAPINFOHEADER)} : LRESULT{ICERR_BADFORMAT})
            << size;
        EXPECT_EQ(instance.Send(ICM_DECOMPRESS_GET_FORMAT, Arg(header.get()), Arg(proposal.data())),
                  taken ? ICERR_OK : ICERR_BADFORMAT)
            << size;
        EXPECT_EQ(proposal.Unchanged(), !taken) << size;
        if (taken) {
            const BITMAPINFOHEADER* proposed = reinterpret_cast<const BITMAPINFOHEADER*>(proposal.data());
            EXPECT_EQ(proposed->biSize, size);
            EXPECT_EQ(proposed->biSizeImage, 232320u);
        }
    }
}

// On an active instance an EX frame asking for part of an image is refused
// by the query's rules: the converter writes the whole frame at the start of
// the buffer. Whole rectangles, given or -1, convert.
TEST(CarelessCaller, ExFrameRectanglesMustBeWhole) {
    struct Case {
        const char* name;
        void (*edit)(ICDECOMPRESSEX&);
        LRESULT answer;
    };
    const Case cases[] = {
        {"destination (100,100,120,40)",
         [](ICDECOMPRESSEX& r) {
             r.xDst = 100;
             r.yDst = 100;
             r.dxDst = 120;
             r.dyDst = 40;
         }, ICERR_BADPARAM},
        {"160x120 source", [](ICDECOMPRESSEX& r) {
             r.dxSrc = 160;
             r.dySrc = 120;
         }, ICERR_BADPARAM},
        {"xSrc 8", [](ICDECOMPRESSEX& r) { r.xSrc = 8; }, ICERR_BADPARAM},
        {"yDst 1", [](ICDECOMPRESSEX& r) { r.yDst = 1; }, ICERR_BADPARAM},
        {"half the destination width", [](ICDECOMPRESSEX& r) { r.dxDst = 160; }, ICERR_BADPARAM},
        {"whole, given", [](ICDECOMPRESSEX& r) {
             r.dxSrc = r.dxDst = 320;
             r.dySrc = r.dyDst = 240;
         }, ICERR_OK},
        {"whole, -1", [](ICDECOMPRESSEX&) {}, ICERR_OK},
    };
    for (const Case& c : cases) {
        for (const Way way : {Way::IdleExFrame, Way::ActiveExFrame}) {
            for (const bool withHeader : {true, false}) {
                if (!withHeader && way == Way::IdleExFrame) continue;
                const std::string name = std::string(c.name) + ", " + WayNames[static_cast<int>(way)] +
                                         (withHeader ? "" : ", no output header");
                const kernel_test::FaultNote note(name);
                OpenInstance instance;
                BITMAPINFOHEADER input = Yuy2(320, 240);
                BITMAPINFOHEADER output = Rgb(320, 240, 24);
                if (Active(way)) {
                    BITMAPINFOHEADER begun = output;
                    ASSERT_EQ(instance.Begin(&input, &begun), ICERR_OK) << name;
                }
                const std::vector<std::uint8_t> source(2 * 320 * 240, 0x80);
                GuardedPixels pixels(PaddedImage(output), Fill);
                EXPECT_EQ(SendWay(instance, way, &input, source.data(), withHeader ? &output : nullptr,
                                  pixels.data(), c.edit),
                          c.answer)
                    << name;
                EXPECT_EQ(pixels.Unchanged(), c.answer != ICERR_OK) << name;
                EXPECT_EQ(StateAfter(instance), Active(way) ? ICERR_OK : ICERR_ERROR) << name;
            }
        }
    }
}

// dwSize bounds what is read and written of an ICOPEN record: one too short
// for fccType opens nothing; one too short for dwError opens an instance
// without writing it.
TEST(CarelessCaller, OpenReadsAndWritesNoMoreThanDwSize) {
    constexpr std::size_t ErrorEnd = offsetof(ICOPEN, dwError) + sizeof(ICOPEN::dwError);
    struct Case {
        DWORD size;
        DWORD type;
        bool opens;
    };
    const Case cases[] = {
        {0, ICTYPE_VIDEO, false},
        {4, ICTYPE_VIDEO, false},
        {7, ICTYPE_VIDEO, false},
        {8, ICTYPE_VIDEO, true},
        {8, 0x73646976 /* "vids" */, false},
        {static_cast<DWORD>(offsetof(ICOPEN, dwError)), ICTYPE_VIDEO, true},
        {static_cast<DWORD>(ErrorEnd - 1), ICTYPE_VIDEO, true},
        {static_cast<DWORD>(ErrorEnd), ICTYPE_VIDEO, true},
        {sizeof(ICOPEN), ICTYPE_VIDEO, true},
    };
    for (const Case& c : cases) {
        ICOPEN open{};
        open.dwSize = c.size;
        open.fccType = c.type;
        open.fccHandler = FourccYuy2;
        open.dwError = 0x77;
        // The block holds dwSize itself, however little the record claims,
        // and keeps the record aligned: a write past dwSize into the
        // rounding shows in the snapshot, one past the block faults.
        const std::size_t owned = (std::max<std::size_t>(c.size, 1) + alignof(ICOPEN) - 1) / alignof(ICOPEN) * alignof(ICOPEN);
        GuardedBlock record(owned, &open, sizeof(open));
        const kernel_test::FaultNote note("ICOPEN of " + std::to_string(c.size) + " bytes");
        const DWORD_PTR id = static_cast<DWORD_PTR>(DriverProc(0, nullptr, DRV_OPEN, 0, Arg(record.data())));
        EXPECT_EQ(id != 0, c.opens) << c.size;
        const bool errorWritten = c.opens && c.size >= ErrorEnd;
        EXPECT_EQ(record.Unchanged(), !errorWritten) << c.size;
        if (errorWritten) {
            EXPECT_EQ(reinterpret_cast<const ICOPEN*>(record.data())->dwError, ICERR_OK) << c.size;
        }
        if (id) {
            EXPECT_EQ(DriverProc(id, nullptr, DRV_CLOSE, 0, 0), 1) << c.size;
        }
    }
}

}  // namespace
}  // namespace driver_test
