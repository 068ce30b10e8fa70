// The judge: what the driver must answer and write, stated from the caller's
// side with a table of its own of the accepted pairs and the size limits,
// sharing no code with the driver's rules, so that a fault in those rules is
// not copied into the judge. Every answer of a query, a begin and a frame is
// expected exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win_types.h"

namespace fuzz {

// The rectangles of a request; the plain messages ask with the whole image.
struct Rectangles {
    std::int32_t xSrc = 0, ySrc = 0, dxSrc = -1, dySrc = -1;
    std::int32_t xDst = 0, yDst = 0, dxDst = -1, dyDst = -1;
};

// The output a sequence began with, and the input layout it converts.
struct Begun {
    DWORD input;
    BITMAPINFOHEADER output;
};

// Whether the pixels a frame hands over are there at all.
struct PixelsHandedOver {
    bool source;
    bool destination;
};

// The input layouts and the frames the driver serves of each: positive
// widths and heights of the multiples its chroma blocks span, no larger than
// its walk holds (I420's 16-bit sizes); and whether its walk reads the whole
// frame, so that a source size short of it is refused (I420), or only what
// the source size says (YUY2).
struct InputLimits {
    DWORD compression;
    int bitsPerPixel;
    int widthMultiple;
    int heightMultiple;
    std::int64_t maxWidth;
    std::int64_t maxRows;
    bool readsWholeFrame;
};

// An output header each input converts into.
struct AcceptedPair {
    DWORD input;
    DWORD compression;
    WORD bitCount;
};

// The judge's own statement of both, which a test holds to the driver's
// table, so that a judge gone stale fails at once.
std::vector<InputLimits> JudgedInputs();
std::vector<AcceptedPair> JudgedPairs();

// A header's biSize bounds what may be read of it: only one that holds the
// whole 40-byte record may be judged by its other fields.
bool HoldsRecord(const BITMAPINFOHEADER& header);

// A proposal, and its size, are given only for an input header of a layout
// the driver takes, whose frame it serves and whose 24-bit image fits.
bool InputTaken(const BITMAPINFOHEADER* input);

// ICM_DECOMPRESS_QUERY and ICM_DECOMPRESSEX_QUERY.
LRESULT QueryAnswer(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination, const Rectangles& rectangles);
// A begin: the query's answer, and no sequence without an output header.
LRESULT BeginAnswer(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination, const Rectangles& rectangles);
// A frame, on an idle instance (`begun` null: it begins and ends a sequence
// of its own) or in a sequence.
LRESULT FrameAnswer(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination, const Rectangles& rectangles,
                    PixelsHandedOver pixels, const Begun* begun);

// The frame bytes a header describes: a source frame of its layout, an output
// image of bitmap rows padded to 4 bytes; 0 for a header that describes none.
std::int64_t SourceFrameBytes(const BITMAPINFOHEADER* source);
std::int64_t OutputImageBytes(const BITMAPINFOHEADER* destination);

// What a careless caller owns, by what its headers say: the source frame and
// the output image, or less of either when a nonzero biSizeImage says so (a
// 24-bit frame sized width × height × 3).
std::int64_t SourceBufferBytes(const BITMAPINFOHEADER* source);
std::int64_t OutputBufferBytes(const BITMAPINFOHEADER* destination);

// The output header a begin must leave (16 or 24 bits a pixel): biSizeImage
// completed when it was 0, everything else as it was; nothing when the size
// does not fit 32 bits.
std::optional<BITMAPINFOHEADER> CompletedOutput(const BITMAPINFOHEADER& before);

// The proposal for an input: nothing when its frame is not served or its
// image size does not fit.
std::optional<BITMAPINFOHEADER> Proposal(const BITMAPINFOHEADER& input);

// What a caller's ICINFO buffer must hold after a description was given.
std::vector<std::uint8_t> DescribedInfo(const std::vector<std::uint8_t>& before);
constexpr std::size_t InfoBytes = 568;

// Whether an ICOPEN record of `size` bytes names a type at all, and holds
// the dwError that an open reports into.
bool OpenRecordHoldsType(DWORD size);
bool OpenRecordHoldsError(DWORD size);

// Messages a stray number may not stand for: those that open or close an
// instance, and those whose parameters the driver reads.
bool HasOwnOperation(UINT message);

}  // namespace fuzz
