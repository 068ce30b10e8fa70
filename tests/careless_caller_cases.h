// The careless callers that the native test (driver_careless_caller_test)
// and the Windows program (wine/careless_caller_test) both play: the ways a
// caller hands over an output header, and the cases with the answers the
// driver must give. No test framework, so that both can read it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converters/bitmap_rows.h"
#include "converters/conversion_table.h"
#include "platform/win_types.h"
#include "tests/bitmap_headers.h"

namespace careless {

using driver_test::Header;
using driver_test::Rgb;
using zodazi::InputLayout;

// The two queries, the two begins, frames on an idle instance, and frames
// on an instance whose sequence began with a sound header of the same
// format.
enum class Way { Query, ExQuery, Begin, ExBegin, IdleFrame, IdleExFrame, ActiveFrame, ActiveExFrame };
constexpr Way Ways[] = {Way::Query,     Way::ExQuery,     Way::Begin,       Way::ExBegin,
                        Way::IdleFrame, Way::IdleExFrame, Way::ActiveFrame, Way::ActiveExFrame};
inline const char* const WayNames[] = {"query",      "EX query",      "begin",        "EX begin",
                                       "idle frame", "idle EX frame", "active frame", "active EX frame"};

inline const char* NameOf(Way way) { return WayNames[static_cast<int>(way)]; }
inline bool Active(Way way) { return way == Way::ActiveFrame || way == Way::ActiveExFrame; }
inline bool Begins(Way way) { return way == Way::Begin || way == Way::ExBegin; }
inline bool Frame(Way way) { return way >= Way::IdleFrame; }

// What an instance in `way` is after an answer: active only in a sequence,
// or after a begin that passed.
inline bool ActiveAfter(Way way, LRESULT answer) { return Active(way) || (Begins(way) && answer == ICERR_OK); }

inline LONG Rows(const BITMAPINFOHEADER& header) { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }

// The bitmap rows a frame writes.
inline std::size_t PaddedImage(const BITMAPINFOHEADER& output) {
    return static_cast<std::size_t>(Rows(output)) *
           static_cast<std::size_t>(zodazi::BitmapRowBytes(output.biBitCount / 8, output.biWidth));
}

inline BITMAPINFOHEADER WithSizeImage(BITMAPINFOHEADER header, DWORD sizeImage) {
    header.biSizeImage = sizeImage;
    return header;
}

// An output buffer of its own nonzero biSizeImage, as many callers size
// 24-bit frames (w·h·3, as Wine's DirectShow decompressor does): below the
// padded image every way is refused, writes nothing and keeps the
// instance's state; 0, or at least the image, converts.
struct NaiveOutput {
    const char* name;
    InputLayout layout;
    BITMAPINFOHEADER output;
    LRESULT answer;
};

inline const NaiveOutput NaiveOutputs[] = {
    {"854x480 RGB24 as w*h*3", InputLayout::Yuy2, WithSizeImage(Rgb(854, 480, 24), 854 * 480 * 3), ICERR_BADFORMAT},
    {"1366x768 top-down RGB24 as w*h*3", InputLayout::I420, WithSizeImage(Rgb(1366, -768, 24), 1366 * 768 * 3),
     ICERR_BADFORMAT},
    {"322x240 RGB555 a byte short", InputLayout::Yuy2, WithSizeImage(Rgb(322, 240, 16), 2 * 322 * 240 - 1),
     ICERR_BADFORMAT},
    {"I420 RGB555 a byte short", InputLayout::I420, WithSizeImage(Rgb(64, -8, 16), 2 * 64 * 8 - 1), ICERR_BADFORMAT},
    {"copy a byte short", InputLayout::Yuy2, WithSizeImage(Header(zodazi::FourccYuy2, 320, -240, 16), 2 * 320 * 240 - 1),
     ICERR_BADFORMAT},
    {"RGB565 of 1 byte", InputLayout::Yuy2, WithSizeImage(Header(BI_BITFIELDS, 64, 8, 16), 1), ICERR_BADFORMAT},
    {"854x480 RGB24 padded", InputLayout::Yuy2, WithSizeImage(Rgb(854, 480, 24), 1230720), ICERR_OK},
    {"854x480 RGB24 above the image", InputLayout::I420, WithSizeImage(Rgb(854, -480, 24), 1230721), ICERR_OK},
    {"0xFFFC7C00 read as unsigned", InputLayout::Yuy2, WithSizeImage(Rgb(320, -240, 16), 0xFFFC7C00), ICERR_OK},
    {"0: completed", InputLayout::I420, Rgb(854, 480, 24), ICERR_OK},
};

// The bytes a careless caller owns for the output.
inline std::size_t OwnedOutputBytes(const BITMAPINFOHEADER& output) {
    const std::size_t image = PaddedImage(output);
    return output.biSizeImage != 0 && output.biSizeImage < image ? output.biSizeImage : image;
}

// Headers in blocks of their own biSize, 320x240 YUY2 into RGB24: one shorter
// than the 40-byte record is refused by every message that takes it, with
// nothing read past biSize; 40 bytes or more are read as far as the record
// goes.
struct ShortHeader {
    const char* name;
    DWORD inputSize;
    DWORD outputSize;
    LRESULT answer;
};

inline constexpr ShortHeader ShortHeaders[] = {
    {"12-byte core input header", 12, 40, ICERR_BADFORMAT},
    {"36-byte input header", 36, 40, ICERR_BADFORMAT},
    {"12-byte core output header", 40, 12, ICERR_BADFORMAT},
    {"36-byte output header", 40, 36, ICERR_BADFORMAT},
    {"44-byte input header", 44, 40, ICERR_OK},
};

// The rectangles of an EX message, whole unless a case says otherwise.
struct Rectangles {
    std::int32_t xSrc = 0, ySrc = 0, dxSrc = -1, dySrc = -1;
    std::int32_t xDst = 0, yDst = 0, dxDst = -1, dyDst = -1;
};

// EX frames of 320x240 YUY2 into RGB24 asking for part of an image, idle or
// in a sequence, refused by the query's rules: the converter writes the
// whole frame at the start of the buffer. Whole rectangles, given or -1,
// convert.
struct PartialRectangles {
    const char* name;
    Rectangles rectangles;
    LRESULT answer;
};

inline PartialRectangles Rectangled(const char* name, LRESULT answer, void (*edit)(Rectangles&)) {
    PartialRectangles c{name, {}, answer};
    edit(c.rectangles);
    return c;
}

inline const PartialRectangles PartialRectangleCases[] = {
    Rectangled("destination (100,100,120,40)", ICERR_BADPARAM,
               [](Rectangles& r) {
                   r.xDst = 100;
                   r.yDst = 100;
                   r.dxDst = 120;
                   r.dyDst = 40;
               }),
    Rectangled("160x120 source", ICERR_BADPARAM,
               [](Rectangles& r) {
                   r.dxSrc = 160;
                   r.dySrc = 120;
               }),
    Rectangled("xSrc 8", ICERR_BADPARAM, [](Rectangles& r) { r.xSrc = 8; }),
    Rectangled("yDst 1", ICERR_BADPARAM, [](Rectangles& r) { r.yDst = 1; }),
    Rectangled("half the destination width", ICERR_BADPARAM, [](Rectangles& r) { r.dxDst = 160; }),
    Rectangled("whole, given", ICERR_OK,
               [](Rectangles& r) {
                   r.dxSrc = r.dxDst = 320;
                   r.dySrc = r.dyDst = 240;
               }),
    Rectangled("whole, -1", ICERR_OK, [](Rectangles&) {}),
};

// The bytes of an ICOPEN record of `size` that a caller owns: the record
// holds dwSize itself however little it claims, and stays aligned; a write
// past dwSize into the rounding shows in a snapshot, one past the block
// faults.
inline std::size_t OwnedOpenBytes(DWORD size) {
    const std::size_t claimed = size < 1 ? 1 : size;
    return (claimed + alignof(ICOPEN) - 1) / alignof(ICOPEN) * alignof(ICOPEN);
}

// Whether an open of a record of `size` opens, and writes dwError.
constexpr std::size_t TypeEnd = offsetof(ICOPEN, fccType) + sizeof(ICOPEN::fccType);
constexpr std::size_t ErrorEnd = offsetof(ICOPEN, dwError) + sizeof(ICOPEN::dwError);

}  // namespace careless
