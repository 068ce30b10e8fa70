// The thirteen values of a query, begin or frame, whatever message brought
// them.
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

}  // namespace zodazi
