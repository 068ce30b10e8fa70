/*
 * Brings the driver's different message records into one DecompressRequest and checks that its
 * rectangles cover whole images. Records without rectangles get offsets of 0 and extents of -1,
 * which the checks replace with the full size. The initializers are positional, so their order
 * must follow the struct's fields.
 */
#include "driver/decompress_request.h"

#include "driver/frame_limits.h"

namespace zodazi {

DecompressRequest RequestFromHeaders(LPARAM sourceHeader, LPARAM destinationHeader) {
    return {0,  reinterpret_cast<const BITMAPINFOHEADER*>(sourceHeader),
            nullptr, 0, 0, -1, -1,
            reinterpret_cast<BITMAPINFOHEADER*>(destinationHeader),
            nullptr, 0, 0, -1, -1};
}

DecompressRequest RequestFromFrame(const ICDECOMPRESS& frame) {
    return {0, frame.lpbiInput, frame.lpInput, 0, 0, -1, -1, frame.lpbiOutput, frame.lpOutput, 0, 0, -1, -1};
}

DecompressRequest RequestFromEx(const ICDECOMPRESSEX& frame) {
    return {frame.dwFlags, frame.lpbiSrc,  frame.lpSrc,  frame.xSrc, frame.ySrc, frame.dxSrc, frame.dySrc,
            frame.lpbiDst, frame.lpDst,   frame.xDst, frame.yDst, frame.dxDst, frame.dyDst};
}

// The source header must not be null. With a height of -240, -1 becomes 240 and fails against the
// signed height.
bool SourceRectangleWhole(const DecompressRequest& request) {
    const BITMAPINFOHEADER& source = *request.source;
    const std::int64_t dxSrc = request.dxSrc == -1 ? source.biWidth : request.dxSrc;
    const std::int64_t dySrc = request.dySrc == -1 ? Magnitude(source.biHeight) : request.dySrc;
    return request.xSrc == 0 && request.ySrc == 0 && dxSrc == source.biWidth && dySrc == source.biHeight;
}

// The size comes from the caller, so this works without a destination header.
bool DestinationRectangleWhole(const DecompressRequest& request, std::int64_t width, std::int64_t rows) {
    const std::int64_t dxDst = request.dxDst == -1 ? width : request.dxDst;
    const std::int64_t dyDst = request.dyDst == -1 ? rows : request.dyDst;
    return request.xDst == 0 && request.yDst == 0 && dxDst == width && dyDst == rows;
}

}  // namespace zodazi
