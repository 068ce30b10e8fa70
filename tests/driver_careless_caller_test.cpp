// Careless callers, through DriverProc: output buffers sized by a nonzero
// biSizeImage short of the padded image, headers shorter than the 40-byte
// record, EX frames asking for part of an image, ICOPEN records shorter than
// the record. Every header, record and buffer is exactly as large as the
// caller says and ends flush against a no-access page.
#include <cstddef>
#include <string>
#include <vector>

#include "tests/careless_caller_cases.h"
#include "tests/driver_test_support.h"
#include "tests/guarded_caller.h"

namespace driver_test {
namespace {

using careless::Way;

constexpr std::uint8_t Fill = 0xC3;

BITMAPINFOHEADER InputFor(zodazi::InputLayout layout, const BITMAPINFOHEADER& output) {
    const LONG rows = careless::Rows(output);
    return Source(layout, output.biWidth, rows);
}

// One message of `way` with the caller's memory and, for the EX messages,
// the rectangles.
LRESULT SendWay(const OpenInstance& instance, Way way, BITMAPINFOHEADER* input, const void* inputBits,
                BITMAPINFOHEADER* output, void* outputBits,
                const careless::Rectangles& r = careless::Rectangles()) {
    const bool frame = careless::Frame(way);
    ICDECOMPRESSEX ex = ExRecord(input, frame ? inputBits : nullptr, output, frame ? outputBits : nullptr);
    ex.xSrc = r.xSrc;
    ex.ySrc = r.ySrc;
    ex.dxSrc = r.dxSrc;
    ex.dySrc = r.dySrc;
    ex.xDst = r.xDst;
    ex.yDst = r.yDst;
    ex.dxDst = r.dxDst;
    ex.dyDst = r.dyDst;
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

TEST(CarelessCaller, OutputBufferSizedBelowTheImageIsRefused) {
    for (const careless::NaiveOutput& c : careless::NaiveOutputs) {
        BITMAPINFOHEADER input = InputFor(c.layout, c.output);
        const std::vector<std::uint8_t> source(input.biSizeImage, 0x80);
        for (const Way way : careless::Ways) {
            const std::string name = std::string(c.name) + ", " + careless::NameOf(way);
            const kernel_test::FaultNote note(name);
            OpenInstance instance;
            if (careless::Active(way)) {
                BITMAPINFOHEADER begun = c.output;
                begun.biSizeImage = 0;
                ASSERT_EQ(instance.Begin(&input, &begun), ICERR_OK) << name;
            }
            GuardedHeader header(c.output);
            GuardedPixels pixels(careless::OwnedOutputBytes(c.output), Fill);
            EXPECT_EQ(SendWay(instance, way, &input, source.data(), header.get(), pixels.data()), c.answer) << name;
            if (c.answer != ICERR_OK) {
                EXPECT_TRUE(header.Unchanged()) << name;
                EXPECT_TRUE(pixels.Unchanged()) << name;
            }
            EXPECT_EQ(instance.WasActive(), careless::ActiveAfter(way, c.answer)) << name;
        }
    }
}

// A header's biSize bounds every read of it. An input header shorter than
// the record is refused by every message that takes one, an output header
// by every message that judges it, with nothing read past biSize (the block
// ends there) and nothing written; headers of 40 bytes or more are read as
// far as the record goes.
TEST(CarelessCaller, HeadersShorterThanTheRecordAreRefused) {
    for (const careless::ShortHeader& c : careless::ShortHeaders) {
        BITMAPINFOHEADER input = Yuy2(320, 240);
        input.biSize = c.inputSize;
        BITMAPINFOHEADER output = Rgb(320, 240, 24);
        output.biSize = c.outputSize;
        const std::vector<std::uint8_t> source(2 * 320 * 240, 0x80);
        for (const Way way : careless::Ways) {
            const std::string name = std::string(c.name) + ", " + careless::NameOf(way);
            const kernel_test::FaultNote note(name);
            OpenInstance instance;
            if (careless::Active(way)) {
                BITMAPINFOHEADER begunInput = Yuy2(320, 240), begunOutput = Rgb(320, 240, 24);
                ASSERT_EQ(instance.Begin(&begunInput, &begunOutput), ICERR_OK) << name;
            }
            GuardedHeader inputHeader(input, c.inputSize);
            GuardedHeader outputHeader(output, c.outputSize);
            GuardedPixels pixels(careless::PaddedImage(output), Fill);
            EXPECT_EQ(SendWay(instance, way, inputHeader.get(), source.data(), outputHeader.get(), pixels.data()),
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
// one of 40 bytes or more gives a plain 40-byte header, whatever its biSize.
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
            EXPECT_EQ(proposed->biSize, sizeof(BITMAPINFOHEADER));
            EXPECT_EQ(proposed->biSizeImage, 232320u);
        }
    }
}

TEST(CarelessCaller, ExFrameRectanglesMustBeWhole) {
    for (const careless::PartialRectangles& c : careless::PartialRectangleCases) {
        for (const Way way : {Way::IdleExFrame, Way::ActiveExFrame}) {
            for (const bool withHeader : {true, false}) {
                if (!withHeader && way == Way::IdleExFrame) continue;
                const std::string name = std::string(c.name) + ", " + careless::NameOf(way) +
                                         (withHeader ? "" : ", no output header");
                const kernel_test::FaultNote note(name);
                OpenInstance instance;
                BITMAPINFOHEADER input = Yuy2(320, 240);
                BITMAPINFOHEADER output = Rgb(320, 240, 24);
                if (careless::Active(way)) {
                    BITMAPINFOHEADER begun = output;
                    ASSERT_EQ(instance.Begin(&input, &begun), ICERR_OK) << name;
                }
                const std::vector<std::uint8_t> source(2 * 320 * 240, 0x80);
                GuardedPixels pixels(careless::PaddedImage(output), Fill);
                EXPECT_EQ(SendWay(instance, way, &input, source.data(), withHeader ? &output : nullptr,
                                  pixels.data(), c.rectangles),
                          c.answer)
                    << name;
                EXPECT_EQ(pixels.Unchanged(), c.answer != ICERR_OK) << name;
                EXPECT_EQ(instance.WasActive(), careless::Active(way)) << name;
            }
        }
    }
}

// dwSize bounds what is read and written of an ICOPEN record: one too short
// for fccType opens nothing; one too short for dwError opens an instance
// without writing it.
TEST(CarelessCaller, OpenReadsAndWritesNoMoreThanDwSize) {
    using careless::ErrorEnd;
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
        GuardedBlock record(careless::OwnedOpenBytes(c.size), &open, sizeof(open));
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
