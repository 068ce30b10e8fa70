// What may be read of a caller's header, and what its biSizeImage promises.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace zodazi {

// biSize bounds every read of a header: one shorter than the 40-byte record
// (a 12-byte core header, say) ends before biCompression, so nothing of it
// but biSize may be read.
inline bool HoldsWholeRecord(const BITMAPINFOHEADER& header) { return header.biSize >= sizeof(BITMAPINFOHEADER); }

// A nonzero biSizeImage sizes the caller's output buffer. Callers that size
// 24-bit frames as width × height × 3 fall short of the padded rows that
// `imageBytes` counts, and the frame would be written past their buffer.
// Read as unsigned, as one 64-bit client passes 0xFFFC7C00.
inline bool SizeImageHoldsImage(const BITMAPINFOHEADER& header, std::int32_t imageBytes) {
    return header.biSizeImage == 0 || header.biSizeImage >= static_cast<DWORD>(imageBytes);
}

}  // namespace zodazi
