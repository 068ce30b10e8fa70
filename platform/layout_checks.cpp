// Compiled only by the Windows builds: holds the native stand-in to the
// platform's own headers, so that the two cannot drift apart.
#include <windows.h>
#include <mmsystem.h>
#include <vfw.h>
#include <setupapi.h>

#include <cstddef>
#include <type_traits>

#include "platform/native_records.h"

// A handle constant is a cast of an integer to HANDLE, which is no constant
// expression; read as LONG_PTR the same macro is one.
#define HANDLE LONG_PTR
// Each entry of the .def becomes a compile-time check that the header's macro has the listed
// value. Widening both sides avoids a mixed signed and unsigned comparison, but also makes -1 and
// 0xFFFFFFFF differ. The type is not used here; native_api.h needs it to declare the constant.
#define PLATFORM_CONSTANT(type, name, value) \
    static_assert(static_cast<long long>(name) == static_cast<long long>(value), #name);
#define PLATFORM_HANDLE(name, value) static_assert((name) == (value), #name);
#include "platform/native_constants.def"
#undef PLATFORM_HANDLE
#undef PLATFORM_CONSTANT
#undef HANDLE

// The header's class GUIDs, redefined as constants that can be compared here.
#undef DEFINE_GUID
// Turns each DEFINE_GUID line of the header into a constant with a visible value, which
// static_assert needs. The last eight arguments fill Data4, and the namespace around the include
// keeps these definitions apart from the platform's own names.
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};
namespace header_guids {
#include <devguid.h>
}
#undef DEFINE_GUID

namespace {

// Compares member by member because the two GUIDs are unrelated types, and is constexpr so that
// the check runs while compiling.
constexpr bool SameGuid(const GUID& header, const zodazi_native::GUID& native) {
    if (header.Data1 != native.Data1 || header.Data2 != native.Data2 || header.Data3 != native.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (header.Data4[i] != native.Data4[i]) return false;
    return true;
}

}  // namespace

static_assert(SameGuid(header_guids::GUID_DEVCLASS_DISPLAY, zodazi_native::GUID_DEVCLASS_DISPLAY),
              "GUID_DEVCLASS_DISPLAY");
static_assert(std::is_same<HDEVINFO, zodazi_native::HDEVINFO>::value, "HDEVINFO");
// HANDLE names the platform's type again here, which is why the macro above must be undefined
// first.
static_assert(std::is_same<HANDLE, zodazi_native::HANDLE>::value, "HANDLE");
// Only width and signedness are compared: two unsigned integers of the same width can still be
// distinct types, as unsigned int and unsigned long are on 32-bit Windows, so is_same would be too
// strict.
static_assert(sizeof(SIZE_T) == sizeof(zodazi_native::SIZE_T) && std::is_unsigned<SIZE_T>::value, "SIZE_T");

// Checks a field's position and width, not its type or signedness. Because offsets are compared by
// name, swapping two fields of equal size is still caught: exchanging biWidth and biHeight would
// move them between offsets 4 and 8. The final semicolon comes from the place of use.
#define SAME_FIELD(record, field)                                                              \
    static_assert(offsetof(record, field) == offsetof(zodazi_native::record, field), #record "." #field); \
    static_assert(sizeof(record::field) == sizeof(zodazi_native::record::field), #record "." #field)

static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER");
// The total size is checked as well as the fields, since an extra field at the end would move none
// of the others.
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

// No literal size here, because the pointers and the LRESULT make the record grow with the pointer
// width.
static_assert(sizeof(zodazi_native::ICOPEN) == sizeof(ICOPEN), "ICOPEN");
SAME_FIELD(ICOPEN, dwSize);
SAME_FIELD(ICOPEN, fccType);
SAME_FIELD(ICOPEN, fccHandler);
SAME_FIELD(ICOPEN, dwVersion);
SAME_FIELD(ICOPEN, dwFlags);
// Five DWORDs come first, 20 bytes; with 8-byte alignment this field moves to offset 24, so
// padding is part of what is compared.
SAME_FIELD(ICOPEN, dwError);
SAME_FIELD(ICOPEN, pV1Reserved);
SAME_FIELD(ICOPEN, pV2Reserved);
SAME_FIELD(ICOPEN, dnDevNode);

// Six DWORDs make 24 bytes and the 272 two-byte characters 544, together 568 at either pointer
// width.
static_assert(sizeof(ICINFO) == 568, "ICINFO");
static_assert(sizeof(zodazi_native::ICINFO) == sizeof(ICINFO), "ICINFO");
SAME_FIELD(ICINFO, dwSize);
SAME_FIELD(ICINFO, fccType);
SAME_FIELD(ICINFO, fccHandler);
SAME_FIELD(ICINFO, dwFlags);
SAME_FIELD(ICINFO, dwVersion);
SAME_FIELD(ICINFO, dwVersionICM);
// For the arrays the size check pins the length as well as the character width: 16 characters must
// be 32 bytes.
SAME_FIELD(ICINFO, szName);
SAME_FIELD(ICINFO, szDescription);
SAME_FIELD(ICINFO, szDriver);

static_assert(sizeof(zodazi_native::ICDECOMPRESS) == sizeof(ICDECOMPRESS), "ICDECOMPRESS");
SAME_FIELD(ICDECOMPRESS, dwFlags);
// Only the pointer's own size is compared; the record it points to has its checks above.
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
// The eight coordinates from here on are equally wide, so only the offsets tell a destination
// field from a source one.
SAME_FIELD(ICDECOMPRESSEX, xDst);
SAME_FIELD(ICDECOMPRESSEX, yDst);
SAME_FIELD(ICDECOMPRESSEX, dxDst);
SAME_FIELD(ICDECOMPRESSEX, dyDst);
SAME_FIELD(ICDECOMPRESSEX, xSrc);
SAME_FIELD(ICDECOMPRESSEX, ySrc);
SAME_FIELD(ICDECOMPRESSEX, dxSrc);
SAME_FIELD(ICDECOMPRESSEX, dySrc);

// SP_DEVINFO_DATA embeds this record, so a wrong size here would shift DevInst and Reserved there.
static_assert(sizeof(zodazi_native::GUID) == sizeof(GUID), "GUID");
SAME_FIELD(GUID, Data1);
SAME_FIELD(GUID, Data2);
SAME_FIELD(GUID, Data3);
SAME_FIELD(GUID, Data4);

// Five DWORDs and 128 one-byte characters: 20 + 128 = 148.
static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA");
static_assert(sizeof(zodazi_native::OSVERSIONINFOA) == sizeof(OSVERSIONINFOA), "OSVERSIONINFOA");
SAME_FIELD(OSVERSIONINFOA, dwOSVersionInfoSize);
SAME_FIELD(OSVERSIONINFOA, dwMajorVersion);
SAME_FIELD(OSVERSIONINFOA, dwMinorVersion);
SAME_FIELD(OSVERSIONINFOA, dwBuildNumber);
SAME_FIELD(OSVERSIONINFOA, dwPlatformId);
SAME_FIELD(OSVERSIONINFOA, szCSDVersion);

// cbSize, the GUID and DevInst take 4 + 16 + 4 = 24 bytes, and the pointer-sized Reserved adds 4
// or 8, with no padding in either case.
static_assert(sizeof(SP_DEVINFO_DATA) == (sizeof(void*) == 4 ? 28 : 32), "SP_DEVINFO_DATA");
static_assert(sizeof(zodazi_native::SP_DEVINFO_DATA) == sizeof(SP_DEVINFO_DATA), "SP_DEVINFO_DATA");
SAME_FIELD(SP_DEVINFO_DATA, cbSize);
SAME_FIELD(SP_DEVINFO_DATA, ClassGuid);
SAME_FIELD(SP_DEVINFO_DATA, DevInst);
SAME_FIELD(SP_DEVINFO_DATA, Reserved);
