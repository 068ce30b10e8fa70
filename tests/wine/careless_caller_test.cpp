// Careless callers through the platform's compression manager: output
// buffers sized by a nonzero biSizeImage short of the padded image (24-bit
// frames as width × height × 3), headers shorter than the 40-byte record,
// EX frames asking for part of an image on an active instance, and ICOPEN
// records shorter than the record (sent to DriverProc itself: the manager
// always sends a whole one). Every header, record and buffer is as large as
// the caller says and ends flush against a no-access page.
//   careless_caller_test <zodazi.dll>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "converters/conversion_table.h"
#include "tests/wine/hostile_guarded_memory.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_files.h"
#include "tests/wine/wine_test_formats.h"
#include "tests/wine/wine_test_registration.h"

namespace winetest {
namespace {

using zodazi::FourccI420;
using zodazi::FourccYuy2;

BITMAPINFOHEADER Header(DWORD compression, LONG width, LONG height, WORD bitCount, DWORD sizeImage = 0) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = compression;
    header.biSizeImage = sizeImage;
    return header;
}

LONG Rows(const BITMAPINFOHEADER& header) { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }

// Bitmap rows: what a frame writes.
std::size_t PaddedImage(const BITMAPINFOHEADER& output) {
    return static_cast<std::size_t>(Rows(output)) *
           static_cast<std::size_t>(zodazi::BitmapRowBytes(output.biBitCount / 8, output.biWidth));
}

// The ways a caller hands over an output header, as in the native tests.
enum class Way { Query, ExQuery, Begin, ExBegin, IdleFrame, IdleExFrame, ActiveFrame, ActiveExFrame };
constexpr Way Ways[] = {Way::Query,     Way::ExQuery,     Way::Begin,       Way::ExBegin,
                        Way::IdleFrame, Way::IdleExFrame, Way::ActiveFrame, Way::ActiveExFrame};
const char* const WayNames[] = {"query", "EX query", "begin", "EX begin", "idle frame", "idle EX frame",
                                "active frame", "active EX frame"};

bool Active(Way way) { return way == Way::ActiveFrame || way == Way::ActiveExFrame; }
bool Begins(Way way) { return way == Way::Begin || way == Way::ExBegin; }

struct Rectangles {
    int xSrc = 0, ySrc = 0, dxSrc = -1, dySrc = -1, xDst = 0, yDst = 0, dxDst = -1, dyDst = -1;
};

LRESULT Send(HIC decoder, Way way, BITMAPINFOHEADER* source, void* sourceBits, BITMAPINFOHEADER* output,
             void* outputBits, const Rectangles& r = Rectangles()) {
    switch (way) {
        case Way::Query: return ICDecompressQuery(decoder, source, output);
        case Way::ExQuery:
            return ICDecompressExQuery(decoder, 0, source, nullptr, r.xSrc, r.ySrc, r.dxSrc, r.dySrc, output, nullptr,
                                       r.xDst, r.yDst, r.dxDst, r.dyDst);
        case Way::Begin: return ICDecompressBegin(decoder, source, output);
        case Way::ExBegin:
            return ICDecompressExBegin(decoder, 0, source, nullptr, r.xSrc, r.ySrc, r.dxSrc, r.dySrc, output, nullptr,
                                       r.xDst, r.yDst, r.dxDst, r.dyDst);
        case Way::IdleFrame:
        case Way::ActiveFrame:
            // The manager hands ICERR codes back as a DWORD.
            return static_cast<LONG>(ICDecompress(decoder, 0, source, sourceBits, output, outputBits));
        case Way::IdleExFrame:
        case Way::ActiveExFrame:
            return ICDecompressEx(decoder, 0, source, sourceBits, r.xSrc, r.ySrc, r.dxSrc, r.dySrc, output, outputBits,
                                  r.xDst, r.yDst, r.dxDst, r.dyDst);
    }
    return ICERR_ERROR;
}

// The end's answer tells the state: OK while active.
bool EndsActive(HIC decoder) { return ICDecompressEnd(decoder) == ICERR_OK; }

HIC OpenDecoder() { return ICOpen(ICTYPE_VIDEO, FourccYuy2, ICMODE_DECOMPRESS); }

// An output buffer of its nonzero biSizeImage below the padded image: every
// way is refused, writes nothing and keeps the instance's state.
void CheckNaiveOutputSizes() {
    struct Case {
        const char* name;
        InputLayout layout;
        BITMAPINFOHEADER output;
        LRESULT answer;
    };
    const Case cases[] = {
        {"854x480 RGB24 as w*h*3", InputLayout::Yuy2, Header(BI_RGB, 854, 480, 24, 854 * 480 * 3), ICERR_BADFORMAT},
        {"1366x768 top-down RGB24 as w*h*3", InputLayout::I420, Header(BI_RGB, 1366, -768, 24, 1366 * 768 * 3),
         ICERR_BADFORMAT},
        {"322x240 RGB555 a byte short", InputLayout::Yuy2, Header(BI_RGB, 322, 240, 16, 2 * 322 * 240 - 1),
         ICERR_BADFORMAT},
        {"copy a byte short", InputLayout::Yuy2, Header(FourccYuy2, 320, -240, 16, 2 * 320 * 240 - 1), ICERR_BADFORMAT},
        {"854x480 RGB24 padded", InputLayout::Yuy2, Header(BI_RGB, 854, 480, 24, 1230720), ICERR_OK},
        {"854x480 RGB24 as 0", InputLayout::I420, Header(BI_RGB, 854, -480, 24, 0), ICERR_OK},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER source = InputHeader(c.layout, c.output.biWidth, Rows(c.output));
        const std::size_t image = PaddedImage(c.output);
        const DWORD sizeImage = c.output.biSizeImage;
        const std::size_t owned = sizeImage != 0 && sizeImage < image ? sizeImage : image;
        const GuardedBlock sourceBits(source.biSizeImage, nullptr, 0);
        for (const Way way : Ways) {
            SetCase(std::string(c.name) + ", " + WayNames[static_cast<int>(way)]);
            HIC decoder = OpenDecoder();
            WT_CHECK(decoder != nullptr);
            if (!decoder) return;
            if (Active(way)) {
                BITMAPINFOHEADER begun = c.output;
                begun.biSizeImage = 0;
                WT_CHECK_EQ(ICDecompressBegin(decoder, &source, &begun), ICERR_OK);
            }
            const GuardedBlock header(sizeof(BITMAPINFOHEADER), &c.output, sizeof(c.output));
            const GuardedBlock pixels(owned, nullptr, 0);
            WT_CHECK_EQ(Send(decoder, way, &source, sourceBits.data(),
                             reinterpret_cast<BITMAPINFOHEADER*>(header.data()), pixels.data()),
                        c.answer);
            if (c.answer != ICERR_OK) {
                WT_CHECK(header.Unchanged());
                WT_CHECK(pixels.Unchanged());
            }
            WT_CHECK(pixels.SurroundingsIntact());
            WT_CHECK_EQ(EndsActive(decoder), Active(way) || (Begins(way) && c.answer == ICERR_OK));
            ICClose(decoder);
        }
    }
}

// Headers in blocks of their own biSize: one below 40 bytes is refused by
// every message that takes it, nothing read past its end.
void CheckShortHeaders() {
    struct Case {
        const char* name;
        DWORD inputSize;
        DWORD outputSize;
        LRESULT answer;
    };
    const Case cases[] = {
        {"12-byte core input header", 12, 40, ICERR_BADFORMAT},
        {"12-byte core output header", 40, 12, ICERR_BADFORMAT},
        {"36-byte output header", 40, 36, ICERR_BADFORMAT},
        {"44-byte input header", 44, 40, ICERR_OK},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER input = Header(FourccYuy2, 320, 240, 16, 2 * 320 * 240);
        input.biSize = c.inputSize;
        BITMAPINFOHEADER output = Header(BI_RGB, 320, 240, 24);
        output.biSize = c.outputSize;
        const GuardedBlock sourceBits(2 * 320 * 240, nullptr, 0);
        for (const Way way : Ways) {
            SetCase(std::string(c.name) + ", " + WayNames[static_cast<int>(way)]);
            HIC decoder = OpenDecoder();
            WT_CHECK(decoder != nullptr);
            if (!decoder) return;
            if (Active(way)) {
                BITMAPINFOHEADER begunInput = Header(FourccYuy2, 320, 240, 16), begunOutput = Header(BI_RGB, 320, 240, 24);
                WT_CHECK_EQ(ICDecompressBegin(decoder, &begunInput, &begunOutput), ICERR_OK);
            }
            const GuardedBlock inputHeader(c.inputSize, &input, sizeof(input));
            const GuardedBlock outputHeader(c.outputSize, &output, sizeof(output));
            const GuardedBlock pixels(PaddedImage(output), nullptr, 0);
            WT_CHECK_EQ(Send(decoder, way, reinterpret_cast<BITMAPINFOHEADER*>(inputHeader.data()),
                             sourceBits.data(), reinterpret_cast<BITMAPINFOHEADER*>(outputHeader.data()),
                             pixels.data()),
                        c.answer);
            WT_CHECK(inputHeader.Unchanged());
            if (c.answer != ICERR_OK) {
                WT_CHECK(outputHeader.Unchanged());
                WT_CHECK(pixels.Unchanged());
            }
            ICClose(decoder);
        }
        // The proposal and its size question take only the input header.
        SetCase(std::string(c.name) + ", proposal");
        HIC decoder = OpenDecoder();
        WT_CHECK(decoder != nullptr);
        if (!decoder) return;
        const GuardedBlock inputHeader(c.inputSize, &input, sizeof(input));
        const GuardedBlock proposal(sizeof(BITMAPINFOHEADER), nullptr, 0);
        BITMAPINFOHEADER* in = reinterpret_cast<BITMAPINFOHEADER*>(inputHeader.data());
        const bool taken = c.inputSize >= sizeof(BITMAPINFOHEADER);
        WT_CHECK_EQ(ICDecompressGetFormatSize(decoder, in), taken ? LRESULT{40} : LRESULT{ICERR_BADFORMAT});
        WT_CHECK_EQ(ICDecompressGetFormat(decoder, in, reinterpret_cast<BITMAPINFOHEADER*>(proposal.data())),
                    taken ? ICERR_OK : ICERR_BADFORMAT);
        WT_CHECK_EQ(proposal.Unchanged(), !taken);
        WT_CHECK(inputHeader.Unchanged());
        ICClose(decoder);
    }
}

// On an active instance an EX frame asking for part of an image is refused;
// whole rectangles, given or -1, convert.
void CheckExRectangles() {
    struct Case {
        const char* name;
        Rectangles rectangles;
        LRESULT answer;
    };
    Case cases[] = {
        {"destination (100,100,120,40)", {}, ICERR_BADPARAM},
        {"160x120 source", {}, ICERR_BADPARAM},
        {"xSrc 8", {}, ICERR_BADPARAM},
        {"whole, given", {}, ICERR_OK},
        {"whole, -1", {}, ICERR_OK},
    };
    cases[0].rectangles.xDst = 100, cases[0].rectangles.yDst = 100;
    cases[0].rectangles.dxDst = 120, cases[0].rectangles.dyDst = 40;
    cases[1].rectangles.dxSrc = 160, cases[1].rectangles.dySrc = 120;
    cases[2].rectangles.xSrc = 8;
    cases[3].rectangles.dxSrc = cases[3].rectangles.dxDst = 320;
    cases[3].rectangles.dySrc = cases[3].rectangles.dyDst = 240;
    BITMAPINFOHEADER source = Header(FourccYuy2, 320, 240, 16, 2 * 320 * 240);
    const GuardedBlock sourceBits(2 * 320 * 240, nullptr, 0);
    for (const Case& c : cases) {
        for (const Way way : {Way::IdleExFrame, Way::ActiveExFrame}) {
            SetCase(std::string(c.name) + ", " + WayNames[static_cast<int>(way)]);
            HIC decoder = OpenDecoder();
            WT_CHECK(decoder != nullptr);
            if (!decoder) return;
            BITMAPINFOHEADER output = Header(BI_RGB, 320, 240, 24);
            if (Active(way)) WT_CHECK_EQ(ICDecompressBegin(decoder, &source, &output), ICERR_OK);
            const GuardedBlock pixels(PaddedImage(output), nullptr, 0);
            WT_CHECK_EQ(Send(decoder, way, &source, sourceBits.data(), &output, pixels.data(), c.rectangles), c.answer);
            WT_CHECK_EQ(pixels.Unchanged(), c.answer != ICERR_OK);
            WT_CHECK_EQ(EndsActive(decoder), Active(way));
            ICClose(decoder);
        }
    }
}

// ICOPEN records of every size up to the whole, sent to the DLL's DriverProc
// as the manager would: one too short for fccType opens nothing, one too
// short for dwError opens without writing it.
void CheckShortOpenRecords(const char* dllPath) {
    SetCase("loading the driver");
    HMODULE library = LoadLibraryA(WindowsPath(dllPath).c_str());
    WT_CHECK(library != nullptr);
    if (!library) return;
    typedef LRESULT(WINAPI * DriverProcFn)(DWORD_PTR, HDRVR, UINT, LPARAM, LPARAM);
    const DriverProcFn driverProc =
        reinterpret_cast<DriverProcFn>(reinterpret_cast<void*>(GetProcAddress(library, "DriverProc")));
    WT_CHECK(driverProc != nullptr);
    if (driverProc) {
        constexpr std::size_t ErrorEnd = offsetof(ICOPEN, dwError) + sizeof(ICOPEN::dwError);
        for (DWORD size = 0; size <= sizeof(ICOPEN); ++size) {
            SetCase("ICOPEN of " + std::to_string(size) + " bytes");
            ICOPEN open = {};
            open.dwSize = size;
            open.fccType = ICTYPE_VIDEO;
            open.fccHandler = FourccYuy2;
            open.dwError = 0x77;
            // Aligned as the record must be; what lies past dwSize in the
            // rounding is watched by the snapshot.
            const std::size_t owned = (std::max<std::size_t>(size, 1) + alignof(ICOPEN) - 1) / alignof(ICOPEN) *
                                      alignof(ICOPEN);
            const GuardedBlock record(owned, &open, sizeof(open));
            const DWORD_PTR id = static_cast<DWORD_PTR>(
                driverProc(0, nullptr, DRV_OPEN, 0, reinterpret_cast<LPARAM>(record.data())));
            const bool opens = size >= offsetof(ICOPEN, fccType) + sizeof(ICOPEN::fccType);
            WT_CHECK_EQ(id != 0, opens);
            WT_CHECK_EQ(record.Unchanged(), !(opens && size >= ErrorEnd));
            WT_CHECK(record.SurroundingsIntact());
            if (id) WT_CHECK_EQ(driverProc(id, nullptr, DRV_CLOSE, 0, 0), 1);
        }
    }
    FreeLibrary(library);
}

}  // namespace
}  // namespace winetest

int main(int argc, char** argv) {
    const char* program = "careless_caller_test";
    if (argc != 2) {
        std::printf("usage: %s <zodazi.dll>\n", program);
        return 2;
    }
    winetest::SetCase("registration");
    WT_CHECK(winetest::RegisterDriver(argv[1]));
    winetest::CheckNaiveOutputSizes();
    winetest::CheckShortHeaders();
    winetest::CheckExRectangles();
    winetest::CheckShortOpenRecords(argv[1]);
    return winetest::Finish(program);
}
