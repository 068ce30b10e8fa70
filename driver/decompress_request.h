// The thirteen values of a query, begin or frame, whatever message brought
// them, and the rules their rectangles must keep.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace zodazi {

struct DecompressRequest {
    DWORD flags;
    const BITMAPINFOHEADER* source;
    const void* sourceBits;
    std::int32_t xSrc, ySrc, dxSrc, dySrc;
    BITMAPINFOHEADER* destination;
    void* destinationBits;
    std::int32_t xDst, yDst, dxDst, dyDst;
};

// ICM_DECOMPRESS_QUERY and ICM_DECOMPRESS_BEGIN: the two headers, whole
// rectangles, no pixels.
DecompressRequest RequestFromHeaders(LPARAM sourceHeader, LPARAM destinationHeader);
// ICM_DECOMPRESS: the record's headers and pixels, whole rectangles.
DecompressRequest RequestFromFrame(const ICDECOMPRESS& frame);
// The three EX messages: everything the record carries.
DecompressRequest RequestFromEx(const ICDECOMPRESSEX& frame);

// The driver neither scales nor crops: both rectangles must be the whole
// image, -1 standing for a whole width or height. The source rectangle is
// judged against the source header, its height taken with its sign, so that
// a top-down source asked for with -1 fails; the destination rectangle
// against an image of `width` by `rows`.
bool SourceRectangleWhole(const DecompressRequest& request);
bool DestinationRectangleWhole(const DecompressRequest& request, std::int64_t width, std::int64_t rows);

}  // namespace zodazi
