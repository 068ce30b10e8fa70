// Hostile headers, sizes and null pointers sent through the platform's
// compression manager: each must come back with its error code, no byte the
// caller owns may change where the answer is an error, and no access may go
// past any block (each ends against a no-access page).
//   hostile_headers_test <zodazi.dll>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "converters/bitmap_rows.h"
#include "converters/conversion_table.h"
#include "tests/wine/hostile_guarded_memory.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_registration.h"

namespace winetest {
namespace {

using zodazi::FourccI420;
using zodazi::FourccYuy2;

// A caller claiming more than this owns only this much: the driver must
// refuse such frames before it touches their pixels, and would fault if not.
constexpr std::int64_t MaxPixelBytes = std::int64_t{1} << 20;

struct Format {
    DWORD compression;
    LONG width;
    LONG height;
    WORD bitCount;
    DWORD size;
    DWORD sizeImage;
};

constexpr Format Yuy2(LONG width, LONG height) { return {FourccYuy2, width, height, 16, 40, 0}; }
constexpr Format I420(LONG width, LONG height) { return {FourccI420, width, height, 12, 40, 0}; }
constexpr Format Rgb(WORD bitCount, LONG width, LONG height) { return {BI_RGB, width, height, bitCount, 40, 0}; }
constexpr Format Sized(Format format, DWORD size) { return {format.compression, format.width, format.height,
                                                            format.bitCount, size, format.sizeImage}; }
constexpr Format WithImage(Format format, DWORD sizeImage) {
    return {format.compression, format.width, format.height, format.bitCount, format.size, sizeImage};
}
constexpr Format Unused = {};

enum class Call { Query, GetFormat, Begin, ExBegin, Frame, ExFrame, SequenceFrame, SequenceExFrame, I420SequenceFrame };

constexpr unsigned NoSourceHeader = 1, NoSourceBits = 2, NoOutputHeader = 4, NoOutputBits = 8;

struct HostileCase {
    const char* name;
    Call call;
    Format source;
    Format output;
    unsigned missing;
    LRESULT answer;
};

// The sequence begun before the Sequence calls' frame: 64x8 YUY2 (or I420)
// into bottom-up RGB24.
constexpr Format SequenceSource = Yuy2(64, 8);
constexpr Format I420SequenceSource = I420(64, 8);
constexpr Format SequenceOutput = Rgb(24, 64, 8);

const HostileCase Cases[] = {
    // Sizes whose byte counts overflow, and sizes past what a walk serves.
    {"query: 16-bit image of 4 GiB", Call::Query, Yuy2(65536, 32768), Rgb(16, 65536, 32768), 0, ICERR_BADFORMAT},
    {"begin: pixel count past 32 bits", Call::Begin, Yuy2(65536, 65536), Rgb(24, 65536, 65536), 0,
     ICERR_BADFORMAT},
    {"begin: RGB24 image past 2 GiB", Call::Begin, Yuy2(40000, 20000), Rgb(24, 40000, 20000), 0, ICERR_BADFORMAT},
    {"frame: RGB24 image past 2 GiB", Call::Frame, Yuy2(40000, 20000), Rgb(24, 40000, 20000), 0, ICERR_BADFORMAT},
    {"EX frame: 16-bit image of 2 GiB", Call::ExFrame, Yuy2(65536, 16384), Rgb(16, 65536, 16384), 0,
     ICERR_BADFORMAT},
    {"proposal: image past 2 GiB", Call::GetFormat, Yuy2(0x7FFFFFFE, 2), Unused, 0, ICERR_BADFORMAT},
    {"proposal: height of -2^31", Call::GetFormat, Yuy2(2, INT_MIN), Unused, 0, ICERR_BADFORMAT},
    {"I420 begin: wider than its walk", Call::Begin, I420(32762, 2), Rgb(24, 32762, 2), 0, ICERR_BADFORMAT},
    {"I420 begin: taller than its walk", Call::Begin, I420(2, 32768), Rgb(16, 2, 32768), 0, ICERR_BADFORMAT},
    {"sequence frame: wider than begun", Call::SequenceFrame, Yuy2(66, 8), SequenceOutput, 0, ICERR_BADFORMAT},
    {"sequence frame: taller than begun", Call::SequenceFrame, Yuy2(64, 9), SequenceOutput, 0, ICERR_BADFORMAT},
    {"sequence frame: width 2^31-2", Call::SequenceFrame, Yuy2(0x7FFFFFFE, 1), SequenceOutput, 0,
     ICERR_BADFORMAT},
    {"sequence frame: another layout, a pair of its own", Call::SequenceFrame, I420(64, 8), SequenceOutput, 0,
     ICERR_OK},
    {"sequence frame: biSizeImage 0xFFFFFFFF reads one frame", Call::SequenceFrame,
     WithImage(Yuy2(64, 8), 0xFFFFFFFF), SequenceOutput, 0, ICERR_OK},
    {"sequence frame: biSizeImage 1 reads nothing", Call::SequenceFrame, WithImage(Yuy2(64, 8), 1),
     SequenceOutput, 0, ICERR_OK},
    {"sequence EX frame: a smaller frame", Call::SequenceExFrame, Yuy2(32, 4), Rgb(24, 32, 4), 0, ICERR_OK},

    // Sources shorter than their frame: a YUY2 frame reads no byte past its
    // biSizeImage (the source block ends there), an I420 frame is refused.
    {"frame: 320x240 YUY2 in 1000 bytes", Call::Frame, WithImage(Yuy2(320, 240), 1000), Rgb(24, 320, 240), 0,
     ICERR_OK},
    {"EX frame: 322x8 YUY2 one byte short", Call::ExFrame, WithImage(Yuy2(322, 8), 5151), Rgb(24, 322, -8), 0,
     ICERR_OK},
    {"sequence frame: half a row and a byte", Call::SequenceFrame, WithImage(Yuy2(64, 8), 65), SequenceOutput, 0,
     ICERR_OK},
    {"I420 frame: one byte short", Call::Frame, WithImage(I420(64, 8), 767), Rgb(24, 64, 8), 0, ICERR_BADFORMAT},
    {"I420 EX frame: biSizeImage 1", Call::ExFrame, WithImage(I420(64, 8), 1), Rgb(16, 64, -8), 0,
     ICERR_BADFORMAT},
    {"I420 sequence frame: one byte short", Call::I420SequenceFrame, WithImage(I420(64, 8), 767), SequenceOutput,
     0, ICERR_BADFORMAT},
    {"I420 sequence frame: biSizeImage 0xFFFFFFFF reads one frame", Call::I420SequenceFrame,
     WithImage(I420(64, 8), 0xFFFFFFFF), SequenceOutput, 0, ICERR_OK},

    // A frame's own output header sizes its buffer: in a sequence it must
    // describe what the sequence writes, or a pair the driver takes, which
    // converts it, at the frame's size.
    {"sequence frame: RGB555 output header", Call::SequenceFrame, Yuy2(64, 8), Rgb(16, 64, 8), 0, ICERR_OK},
    {"sequence frame: BI_BITFIELDS output header", Call::SequenceFrame, Yuy2(64, 8),
     Format{BI_BITFIELDS, 64, 8, 16, 40, 0}, 0, ICERR_OK},
    {"sequence frame: narrower output header", Call::SequenceFrame, Yuy2(64, 8), Rgb(24, 62, 8), 0,
     ICERR_BADFORMAT},
    {"sequence frame: shorter output header", Call::SequenceFrame, Yuy2(64, 8), Rgb(24, 64, 4), 0,
     ICERR_BADFORMAT},
    {"I420 sequence frame: RGB555 output header", Call::I420SequenceFrame, I420(64, 8), Rgb(16, 64, 8), 0,
     ICERR_OK},
    {"sequence frame: top-down output header", Call::SequenceFrame, Yuy2(64, 8), Rgb(24, 64, -8), 0, ICERR_OK},

    // Zero, negative and odd dimensions.
    {"begin: zero width", Call::Begin, Yuy2(0, 8), Rgb(24, 0, 8), 0, ICERR_BADFORMAT},
    {"begin: zero height", Call::Begin, Yuy2(64, 0), Rgb(24, 64, 0), 0, ICERR_BADFORMAT},
    {"begin: negative width", Call::Begin, Yuy2(-64, 8), Rgb(24, -64, 8), 0, ICERR_BADFORMAT},
    {"frame: negative width", Call::Frame, Yuy2(-64, 8), Rgb(16, -64, -8), 0, ICERR_BADFORMAT},
    {"frame: top-down source", Call::Frame, Yuy2(64, -8), Rgb(24, 64, -8), 0, ICERR_BADPARAM},
    {"I420 frame: odd height", Call::Frame, I420(64, 7), Rgb(24, 64, 7), 0, ICERR_BADFORMAT},
    {"I420 EX frame: odd width", Call::ExFrame, I420(63, 8), Rgb(16, 63, 8), 0, ICERR_BADFORMAT},
    {"sequence frame: negative height", Call::SequenceFrame, Yuy2(64, -8), SequenceOutput, 0, ICERR_BADFORMAT},
    {"sequence frame: zero width", Call::SequenceFrame, Yuy2(0, 8), SequenceOutput, 0, ICERR_BADFORMAT},
    {"sequence frame: negative width", Call::SequenceFrame, Yuy2(-64, 8), SequenceOutput, 0, ICERR_BADFORMAT},
    {"sequence EX frame: odd width", Call::SequenceExFrame, Yuy2(63, 8), SequenceOutput, 0, ICERR_BADFORMAT},

    // Header sizes other than 40 bytes: an output header must be a plain one;
    // an input header's size is not examined, and nothing past its first 40
    // bytes is read or written.
    {"begin: 108-byte output header", Call::Begin, Yuy2(64, 8), Sized(Rgb(24, 64, 8), 108), 0, ICERR_BADFORMAT},
    {"begin: 124-byte output header", Call::Begin, Yuy2(64, 8), Sized(Rgb(24, 64, 8), 124), 0, ICERR_BADFORMAT},
    {"EX begin: 124-byte 16-bit output header", Call::ExBegin, Yuy2(64, 8), Sized(Rgb(16, 64, -8), 124), 0,
     ICERR_BADFORMAT},
    {"frame: 108-byte output header", Call::Frame, I420(64, 8), Sized(Rgb(24, 64, 8), 108), 0, ICERR_BADFORMAT},
    {"begin: output header claiming 12 bytes", Call::Begin, Yuy2(64, 8), Sized(Rgb(24, 64, 8), 12), 0,
     ICERR_BADFORMAT},
    {"query: 124-byte input header", Call::Query, Sized(Yuy2(64, 8), 124), Rgb(24, 64, 8), 0, ICERR_OK},
    {"begin: 108-byte input header", Call::Begin, Sized(I420(64, 8), 108), Rgb(16, 64, -8), 0, ICERR_OK},
    {"proposal: 124-byte input into 40 bytes", Call::GetFormat, Sized(Yuy2(64, 8), 124), Unused, 0, ICERR_OK},
    {"proposal: 108-byte input into 40 bytes", Call::GetFormat, Sized(I420(64, 8), 108), Unused, 0, ICERR_OK},

    // Missing headers and pixels.
    {"query: no headers", Call::Query, Unused, Unused, NoSourceHeader | NoOutputHeader, ICERR_BADFORMAT},
    {"proposal: no input header", Call::GetFormat, Unused, Unused, NoSourceHeader, ICERR_BADFORMAT},
    {"proposal size: no input header", Call::GetFormat, Unused, Unused, NoSourceHeader | NoOutputHeader,
     ICERR_BADFORMAT},
    {"begin: no output header", Call::Begin, Yuy2(64, 8), Unused, NoOutputHeader, ICERR_BADFORMAT},
    {"begin: no input header", Call::Begin, Unused, Rgb(24, 64, 8), NoSourceHeader, ICERR_BADFORMAT},
    {"frame: no output pixels", Call::Frame, Yuy2(64, 8), Rgb(24, 64, 8), NoOutputBits, ICERR_BADPARAM},
    {"frame: no input pixels", Call::Frame, Yuy2(64, 8), Rgb(24, 64, 8), NoSourceBits, ICERR_BADPARAM},
    {"frame: no input header", Call::Frame, Unused, Rgb(24, 64, 8), NoSourceHeader, ICERR_BADPARAM},
    {"frame: no output header", Call::Frame, Yuy2(64, 8), Unused, NoOutputHeader, ICERR_BADFORMAT},
    {"EX frame: no output pixels", Call::ExFrame, I420(64, 8), Rgb(16, 64, 8), NoOutputBits, ICERR_BADPARAM},
    {"sequence frame: no output pixels", Call::SequenceFrame, Yuy2(64, 8), SequenceOutput, NoOutputBits,
     ICERR_BADPARAM},
    {"sequence frame: no input pixels", Call::SequenceFrame, Yuy2(64, 8), SequenceOutput, NoSourceBits,
     ICERR_BADPARAM},
    {"sequence frame: no input header", Call::SequenceFrame, Unused, SequenceOutput, NoSourceHeader,
     ICERR_BADPARAM},
    {"sequence EX frame: no input pixels", Call::SequenceExFrame, Yuy2(64, 8), SequenceOutput, NoSourceBits,
     ICERR_BADPARAM},
    {"sequence frame: the output header is not read", Call::SequenceFrame, Yuy2(64, 8), Unused, NoOutputHeader,
     ICERR_OK},
};

std::int64_t Magnitude(std::int64_t value) { return value < 0 ? -value : value; }

// What a caller owns for a frame its header describes, no more than a
// nonzero biSizeImage says, held to what a test may map.
std::size_t SourceBytes(const Format& f) {
    if (f.width <= 0) return 0;
    const zodazi::InputFormat* input = zodazi::InputFormatOf(f.compression);
    std::int64_t bytes = input ? input->FrameBytes(f.width, Magnitude(f.height)) : 0;
    if (f.sizeImage != 0 && f.sizeImage < bytes) bytes = f.sizeImage;
    return static_cast<std::size_t>(bytes < MaxPixelBytes ? bytes : MaxPixelBytes);
}

// A bitmap of rows padded to a multiple of 4 bytes.
std::size_t OutputBytes(const Format& f) {
    if (f.width <= 0) return 0;
    const std::int64_t bytes = Magnitude(f.height) * zodazi::BitmapRowBytes(f.bitCount / 8, f.width);
    return static_cast<std::size_t>(bytes < MaxPixelBytes ? bytes : MaxPixelBytes);
}

bool InSequence(Call call) {
    return call == Call::SequenceFrame || call == Call::SequenceExFrame || call == Call::I420SequenceFrame;
}

BITMAPINFOHEADER HeaderOf(const Format& f) {
    BITMAPINFOHEADER header = {};
    header.biSize = f.size;
    header.biWidth = f.width;
    header.biHeight = f.height;
    header.biPlanes = 1;
    header.biBitCount = f.bitCount;
    header.biCompression = f.compression;
    header.biSizeImage = f.sizeImage;
    return header;
}

// A header block as large as the header claims, at least the record itself,
// kept aligned as the record must be.
std::unique_ptr<GuardedBlock> HeaderBlock(const Format& f) {
    const BITMAPINFOHEADER header = HeaderOf(f);
    std::size_t bytes = f.size > sizeof(header) ? f.size : sizeof(header);
    bytes = (bytes + 3) / 4 * 4;
    return std::make_unique<GuardedBlock>(bytes, &header, sizeof(header));
}

BITMAPINFOHEADER* HeaderIn(const std::unique_ptr<GuardedBlock>& block) {
    return block ? reinterpret_cast<BITMAPINFOHEADER*>(block->data()) : nullptr;
}

void* BitsIn(const std::unique_ptr<GuardedBlock>& block) { return block ? block->data() : nullptr; }

struct CaseMemory {
    std::unique_ptr<GuardedBlock> source, sourceBits, output, outputBits;
};

CaseMemory MemoryFor(const HostileCase& c) {
    CaseMemory memory;
    if (!(c.missing & NoSourceHeader)) memory.source = HeaderBlock(c.source);
    if (!(c.missing & NoSourceBits)) memory.sourceBits = std::make_unique<GuardedBlock>(SourceBytes(c.source), nullptr, 0);
    if (!(c.missing & NoOutputHeader)) {
        // A proposal goes into the 40 bytes its size answer asked for.
        memory.output = c.call == Call::GetFormat
                            ? std::make_unique<GuardedBlock>(sizeof(BITMAPINFOHEADER), nullptr, 0)
                            : HeaderBlock(c.output);
    }
    // The output header the frame carries sizes its buffer; without one, the
    // header its sequence began with.
    const bool sequenceSized = InSequence(c.call) && (c.missing & NoOutputHeader);
    if (!(c.missing & NoOutputBits))
        memory.outputBits =
            std::make_unique<GuardedBlock>(OutputBytes(sequenceSized ? SequenceOutput : c.output), nullptr, 0);
    return memory;
}

LRESULT Send(HIC decoder, const HostileCase& c, const CaseMemory& m) {
    BITMAPINFOHEADER* source = HeaderIn(m.source);
    BITMAPINFOHEADER* output = HeaderIn(m.output);
    void* sourceBits = BitsIn(m.sourceBits);
    void* outputBits = BitsIn(m.outputBits);
    switch (c.call) {
        case Call::Query: return ICDecompressQuery(decoder, source, output);
        case Call::GetFormat: return ICDecompressGetFormat(decoder, source, output);
        case Call::Begin: return ICDecompressBegin(decoder, source, output);
        case Call::ExBegin:
            return ICDecompressExBegin(decoder, 0, source, sourceBits, 0, 0, -1, -1, output, outputBits, 0, 0, -1, -1);
        case Call::Frame:
        case Call::SequenceFrame:
        case Call::I420SequenceFrame:
            // The manager hands ICERR codes back as a DWORD.
            return static_cast<LONG>(ICDecompress(decoder, 0, source, sourceBits, output, outputBits));
        case Call::ExFrame:
        case Call::SequenceExFrame:
            return ICDecompressEx(decoder, 0, source, sourceBits, 0, 0, -1, -1, output, outputBits, 0, 0, -1, -1);
    }
    return ICERR_ERROR;
}

void CheckCase(HIC decoder, const HostileCase& c) {
    SetCase(c.name);
    const bool inSequence = InSequence(c.call);
    BITMAPINFOHEADER sequenceSource =
        HeaderOf(c.call == Call::I420SequenceFrame ? I420SequenceSource : SequenceSource);
    BITMAPINFOHEADER sequenceOutput = HeaderOf(SequenceOutput);
    if (inSequence) WT_CHECK_EQ(ICDecompressBegin(decoder, &sequenceSource, &sequenceOutput), ICERR_OK);

    const CaseMemory m = MemoryFor(c);
    WT_CHECK_EQ(Send(decoder, c, m), c.answer);

    // The input side is never written.
    WT_CHECK(!m.source || m.source->Unchanged());
    WT_CHECK(!m.sourceBits || m.sourceBits->Unchanged());
    if (c.answer != ICERR_OK) {
        WT_CHECK(!m.output || m.output->Unchanged());
        WT_CHECK(!m.outputBits || m.outputBits->Unchanged());
    } else {
        WT_CHECK(!m.output || m.output->SurroundingsIntact());
        WT_CHECK(!m.outputBits || m.outputBits->SurroundingsIntact());
    }
    // The proposal is a plain header, whatever the input's biSize.
    if (c.call == Call::GetFormat && c.answer == ICERR_OK && m.output)
        WT_CHECK_EQ(HeaderIn(m.output)->biSize, sizeof(BITMAPINFOHEADER));

    // A refused frame leaves the sequence as it was; only a begin that
    // passed leaves an idle instance active.
    const bool begun = (c.call == Call::Begin || c.call == Call::ExBegin) && c.answer == ICERR_OK;
    WT_CHECK_EQ(ICDecompressEnd(decoder), inSequence || begun ? ICERR_OK : ICERR_ERROR);
}

// Records the manager passes on as they come: a null one must be refused,
// in a sequence and outside one.
void CheckMissingRecords(HIC decoder) {
    const UINT messages[] = {ICM_DECOMPRESS, ICM_DECOMPRESSEX, ICM_DECOMPRESSEX_BEGIN, ICM_DECOMPRESSEX_QUERY};
    for (const bool inSequence : {false, true}) {
        BITMAPINFOHEADER source = HeaderOf(SequenceSource), output = HeaderOf(SequenceOutput);
        if (inSequence) WT_CHECK_EQ(ICDecompressBegin(decoder, &source, &output), ICERR_OK);
        for (const UINT message : messages) {
            SetCase(std::string("no record for message ") + std::to_string(message) +
                    (inSequence ? " in a sequence" : ""));
            WT_CHECK_EQ(ICSendMessage(decoder, message, 0, 0), ICERR_BADPARAM);
        }
        WT_CHECK_EQ(ICDecompressEnd(decoder), inSequence ? ICERR_OK : ICERR_ERROR);
    }
}

}  // namespace
}  // namespace winetest

int main(int argc, char** argv) {
    const char* program = "hostile_headers_test";
    if (argc != 2) {
        std::printf("usage: %s <zodazi.dll>\n", program);
        return 2;
    }
    winetest::SetCase("registration");
    WT_CHECK(winetest::RegisterDriver(argv[1]));
    HIC decoder = ICOpen(ICTYPE_VIDEO, zodazi::FourccYuy2, ICMODE_DECOMPRESS);
    WT_CHECK(decoder != nullptr);
    if (decoder) {
        for (const winetest::HostileCase& c : winetest::Cases) winetest::CheckCase(decoder, c);
        winetest::CheckMissingRecords(decoder);
        WT_CHECK_EQ(ICClose(decoder), ICERR_OK);
    }
    return winetest::Finish(program);
}
