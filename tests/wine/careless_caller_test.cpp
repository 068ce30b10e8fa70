// Careless callers through the platform's compression manager: output
// buffers sized by a nonzero biSizeImage short of the padded image (24-bit
// frames as width × height × 3), headers shorter than the 40-byte record,
// EX frames asking for part of an image on an active instance, and ICOPEN
// records shorter than the record (sent to DriverProc itself: the manager
// always sends a whole one). Every header, record and buffer is as large as
// the caller says and ends flush against a no-access page.
//   careless_caller_test <zodazi.dll>
#include <cstdint>
#include <cstdio>
#include <string>

#include "converters/conversion_table.h"
#include "tests/careless_caller_cases.h"
#include "tests/wine/hostile_guarded_memory.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_files.h"
#include "tests/wine/wine_test_formats.h"
#include "tests/wine/wine_test_registration.h"

namespace winetest {
namespace {

using careless::Way;
using zodazi::FourccYuy2;

HIC OpenDecoder() { return ICOpen(ICTYPE_VIDEO, FourccYuy2, ICMODE_DECOMPRESS); }

LRESULT Send(HIC decoder, Way way, BITMAPINFOHEADER* source, void* sourceBits, BITMAPINFOHEADER* output,
             void* outputBits, const careless::Rectangles& r = careless::Rectangles()) {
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

// A decoder for a case of `way`: in a sequence begun with these headers (a
// sound copy of them) when the way is an active one. Null when none opens.
HIC DecoderFor(Way way, BITMAPINFOHEADER source, BITMAPINFOHEADER output) {
    HIC decoder = OpenDecoder();
    WT_CHECK(decoder != nullptr);
    if (decoder && careless::Active(way)) {
        output.biSizeImage = 0;
        WT_CHECK_EQ(ICDecompressBegin(decoder, &source, &output), ICERR_OK);
    }
    return decoder;
}

// The end's answer tells the state: OK while active.
bool EndsActive(HIC decoder) { return ICDecompressEnd(decoder) == ICERR_OK; }

void CheckNaiveOutputSizes() {
    for (const careless::NaiveOutput& c : careless::NaiveOutputs) {
        BITMAPINFOHEADER source = InputHeader(c.layout, c.output.biWidth, careless::Rows(c.output));
        const GuardedBlock sourceBits(source.biSizeImage, nullptr, 0);
        for (const Way way : careless::Ways) {
            SetCase(std::string(c.name) + ", " + careless::NameOf(way));
            HIC decoder = DecoderFor(way, source, c.output);
            if (!decoder) return;
            const GuardedBlock header(sizeof(BITMAPINFOHEADER), &c.output, sizeof(c.output));
            const GuardedBlock pixels(careless::OwnedOutputBytes(c.output), nullptr, 0);
            WT_CHECK_EQ(Send(decoder, way, &source, sourceBits.data(),
                             reinterpret_cast<BITMAPINFOHEADER*>(header.data()), pixels.data()),
                        c.answer);
            if (c.answer != ICERR_OK) {
                WT_CHECK(header.Unchanged());
                WT_CHECK(pixels.Unchanged());
            }
            WT_CHECK(pixels.SurroundingsIntact());
            WT_CHECK_EQ(EndsActive(decoder), careless::ActiveAfter(way, c.answer));
            ICClose(decoder);
        }
    }
}

void CheckShortHeaders() {
    for (const careless::ShortHeader& c : careless::ShortHeaders) {
        BITMAPINFOHEADER input = InputHeader(InputLayout::Yuy2, 320, 240);
        input.biSize = c.inputSize;
        BITMAPINFOHEADER output = careless::Rgb(320, 240, 24);
        output.biSize = c.outputSize;
        const GuardedBlock sourceBits(2 * 320 * 240, nullptr, 0);
        for (const Way way : careless::Ways) {
            SetCase(std::string(c.name) + ", " + careless::NameOf(way));
            HIC decoder = DecoderFor(way, InputHeader(InputLayout::Yuy2, 320, 240), careless::Rgb(320, 240, 24));
            if (!decoder) return;
            const GuardedBlock inputHeader(c.inputSize, &input, sizeof(input));
            const GuardedBlock outputHeader(c.outputSize, &output, sizeof(output));
            const GuardedBlock pixels(careless::PaddedImage(output), nullptr, 0);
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

void CheckExRectangles() {
    BITMAPINFOHEADER source = InputHeader(InputLayout::Yuy2, 320, 240);
    const GuardedBlock sourceBits(2 * 320 * 240, nullptr, 0);
    for (const careless::PartialRectangles& c : careless::PartialRectangleCases) {
        for (const Way way : {Way::IdleExFrame, Way::ActiveExFrame}) {
            SetCase(std::string(c.name) + ", " + careless::NameOf(way));
            BITMAPINFOHEADER output = careless::Rgb(320, 240, 24);
            HIC decoder = DecoderFor(way, source, output);
            if (!decoder) return;
            const GuardedBlock pixels(careless::PaddedImage(output), nullptr, 0);
            WT_CHECK_EQ(Send(decoder, way, &source, sourceBits.data(), &output, pixels.data(), c.rectangles), c.answer);
            WT_CHECK_EQ(pixels.Unchanged(), c.answer != ICERR_OK);
            WT_CHECK_EQ(EndsActive(decoder), careless::Active(way));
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
        for (DWORD size = 0; size <= sizeof(ICOPEN); ++size) {
            SetCase("ICOPEN of " + std::to_string(size) + " bytes");
            ICOPEN open = {};
            open.dwSize = size;
            open.fccType = ICTYPE_VIDEO;
            open.fccHandler = FourccYuy2;
            open.dwError = 0x77;
            const GuardedBlock record(careless::OwnedOpenBytes(size), &open, sizeof(open));
            const DWORD_PTR id = static_cast<DWORD_PTR>(
                driverProc(0, nullptr, DRV_OPEN, 0, reinterpret_cast<LPARAM>(record.data())));
            const bool opens = size >= careless::TypeEnd;
            WT_CHECK_EQ(id != 0, opens);
            WT_CHECK_EQ(record.Unchanged(), !(opens && size >= careless::ErrorEnd));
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
