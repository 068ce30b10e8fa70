// What the driver may answer and write, judged from the caller's side: the
// formats it may admit, the proposal it must make, the description it must
// give, and the memory a caller owns for a frame.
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

// The layouts the driver takes as input.
bool IsInputLayout(DWORD compression);

// A header's biSize bounds what may be read of it: only one that holds the
// whole 40-byte record may be judged by its other fields.
bool HoldsRecord(const BITMAPINFOHEADER& header);

// A proposal is made only for an input header the driver takes.
bool InputTaken(const BITMAPINFOHEADER* input);

// A query without an output header may pass only for a YUY2 or I420 input
// asked for as a whole.
bool InputAdmissible(const BITMAPINFOHEADER* source, const Rectangles& rectangles);

// A begin may succeed only for an input that passes, asked for as a whole,
// into a plain 40-byte output header of the same size in a layout that
// input converts into, whose biSizeImage, when set, holds the image.
bool PairAdmissible(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination,
                    const Rectangles& rectangles);

// The frame bytes a header describes: a YUY2 or I420 source frame, an output
// image of bitmap rows padded to 4 bytes; 0 for a header that describes none.
std::int64_t SourceFrameBytes(const BITMAPINFOHEADER* source);
std::int64_t OutputImageBytes(const BITMAPINFOHEADER* destination);

// The source bytes a caller owns: the frame, or less when a nonzero
// biSizeImage says so.
std::int64_t SourceBufferBytes(const BITMAPINFOHEADER* source);

// The output bytes a caller owns: the image, or less when a nonzero
// biSizeImage says so (a 24-bit frame sized width × height × 3).
std::int64_t OutputBufferBytes(const BITMAPINFOHEADER* destination);

// Whether an output header's biSizeImage, when set, holds its image.
bool OutputBufferHoldsImage(const BITMAPINFOHEADER& destination);

// An I420 frame whose nonzero biSizeImage falls short of the frame: the
// driver must refuse it.
bool I420FrameShort(const BITMAPINFOHEADER* source);

// Whether a frame's own output header describes what the sequence begun
// with `begun` writes, at the frame's size (the sign of the height aside),
// in a buffer that holds it.
bool FrameMatchesSequence(const BITMAPINFOHEADER& source, const BITMAPINFOHEADER& destination,
                          const BITMAPINFOHEADER& begun);

// Whether a frame's rectangles ask for the whole frame, -1 standing for a
// whole width or height: the frame is written whole at its buffer's start.
bool FrameRectanglesWhole(const BITMAPINFOHEADER& source, const Rectangles& rectangles);

// Whether an ICOPEN record of `size` bytes names a type at all, and holds
// the dwError that an open reports into.
bool OpenRecordHoldsType(DWORD size);
bool OpenRecordHoldsError(DWORD size);

// The output header a begin must leave (16 or 24 bits a pixel): biSizeImage
// completed when it was 0, everything else as it was; nothing when the size
// does not fit 32 bits.
std::optional<BITMAPINFOHEADER> CompletedOutput(const BITMAPINFOHEADER& before);

// The proposal for an input: nothing when its image size does not fit.
std::optional<BITMAPINFOHEADER> Proposal(const BITMAPINFOHEADER& input);

// What a caller's ICINFO buffer must hold after a description was given.
std::vector<std::uint8_t> DescribedInfo(const std::vector<std::uint8_t>& before);
constexpr std::size_t InfoBytes = 568;

// Messages a stray number may not stand for: those that open or close an
// instance, and those whose parameters the driver reads.
bool HasOwnOperation(UINT message);

}  // namespace fuzz
