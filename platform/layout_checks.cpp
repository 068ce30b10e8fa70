// Compiled only by the Windows builds: holds the native stand-in to the
// platform's own headers, so that the two cannot drift apart.
#include <windows.h>
#include <mmsystem.h>
#include <vfw.h>

#include <cstddef>

#include "platform/native_records.h"

#define PLATFORM_CONSTANT(type, name, value) \
    static_assert(static_cast<long long>(name) == static_cast<long long>(value), #name);
#include "platform/native_constants.def"
#undef PLATFORM_CONSTANT

#define SAME_FIELD(record, field)                                                              \
    static_assert(offsetof(record, field) == offsetof(zodazi_native::record, field), #record "." #field); \
    static_assert(sizeof(record::field) == sizeof(zodazi_native::record::field), #record "." #field)

static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER");
static_assert(sizeof(zodazi_native::BITMAPINFOHEADER) == sizeof(BITMAPINFOHEADER), "BITMAPINFOHEADER");
SAME_FIELD(BITMAPINFOHEADER, biSize);
SAME_FIELD(BITMAPINFOHEADER, biWidth);
SAME_FIELD(BITMAPINFOHEADER, biHeight);
SAME_FIELD(BITMAPINFOHEADER, biPlanes);
SAME_FIELD(BITMAPINFOHEADER, biBitCount);
SAME_FIELD(BITMAPINFOHEADER, biCompression);
SAME_FIELD(BITMAPINFOHEADER, biSizeImage);
SAME_FIELD(BITMAPINFOHEADER, biXPelsPerMeter);
SAME_FIELD(BITMAPINFOHEADER, biYPelsPerMeter);
SAME_FIELD(BITMAPINFOHEADER, biClrUsed);
SAME_FIELD(BITMAPINFOHEADER, biClrImportant);

static_assert(sizeof(zodazi_native::ICOPEN) == sizeof(ICOPEN), "ICOPEN");
SAME_FIELD(ICOPEN, dwSize);
SAME_FIELD(ICOPEN, fccType);
SAME_FIELD(ICOPEN, fccHandler);
SAME_FIELD(ICOPEN, dwVersion);
SAME_FIELD(ICOPEN, dwFlags);
SAME_FIELD(ICOPEN, dwError);
SAME_FIELD(ICOPEN, pV1Reserved);
SAME_FIELD(ICOPEN, pV2Reserved);
SAME_FIELD(ICOPEN, dnDevNode);

static_assert(sizeof(ICINFO) == 568, "ICINFO");
static_assert(sizeof(zodazi_native::ICINFO) == sizeof(ICINFO), "ICINFO");
SAME_FIELD(ICINFO, dwSize);
SAME_FIELD(ICINFO, fccType);
SAME_FIELD(ICINFO, fccHandler);
SAME_FIELD(ICINFO, dwFlags);
SAME_FIELD(ICINFO, dwVersion);
SAME_FIELD(ICINFO, dwVersionICM);
SAME_FIELD(ICINFO, szName);
SAME_FIELD(ICINFO, szDescription);
SAME_FIELD(ICINFO, szDriver);

static_assert(sizeof(zodazi_native::ICDECOMPRESS) == sizeof(ICDECOMPRESS), "ICDECOMPRESS");
SAME_FIELD(ICDECOMPRESS, dwFlags);
SAME_FIELD(ICDECOMPRESS, lpbiInput);
SAME_FIELD(ICDECOMPRESS, lpInput);
SAME_FIELD(ICDECOMPRESS, lpbiOutput);
SAME_FIELD(ICDECOMPRESS, lpOutput);
SAME_FIELD(ICDECOMPRESS, ckid);

static_assert(sizeof(zodazi_native::ICDECOMPRESSEX) == sizeof(ICDECOMPRESSEX), "ICDECOMPRESSEX");
SAME_FIELD(ICDECOMPRESSEX, dwFlags);
SAME_FIELD(ICDECOMPRESSEX, lpbiSrc);
SAME_FIELD(ICDECOMPRESSEX, lpSrc);
SAME_FIELD(ICDECOMPRESSEX, lpbiDst);
SAME_FIELD(ICDECOMPRESSEX, lpDst);
SAME_FIELD(ICDECOMPRESSEX, xDst);
SAME_FIELD(ICDECOMPRESSEX, yDst);
SAME_FIELD(ICDECOMPRESSEX, dxDst);
SAME_FIELD(ICDECOMPRESSEX, dyDst);
SAME_FIELD(ICDECOMPRESSEX, xSrc);
SAME_FIELD(ICDECOMPRESSEX, ySrc);
SAME_FIELD(ICDECOMPRESSEX, dxSrc);
SAME_FIELD(ICDECOMPRESSEX, dySrc);
