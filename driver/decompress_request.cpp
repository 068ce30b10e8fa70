#include "driver/decompress_request.h"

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

}  // namespace zodazi
