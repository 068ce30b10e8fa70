// DirectShow programs as a client: a hand-built graph File Source (Async) ->
// AVI Splitter -> AVI Decompressor -> Sample Grabber -> Null Renderer on a
// movie ffmpeg made, with the grabber set to one RGB output, in a prefix
// where zodazi is installed as its install text says (nothing here
// registers it). Where the graph runs, every delivered frame must equal,
// byte for byte, what zodazi's own ICDecompress makes of that frame under
// the header the filter connected, and the scalar reference's frame. Where
// the platform's filter makes a case impossible, the current answers of
// both sides are checked, so that a change of either is seen.
//
//   directshow_graph_test <media dir> <yuy2|i420> <width> <height> <rgb24|rgb555|rgb565> <expected>
//
// <expected>: frames (the graph runs and delivers every frame),
// no-connection (the decompressor does not connect to the grabber), or
// no-frames (it connects and runs, and the stream ends with no frame).
#include <windows.h>
#include <dshow.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/wine/directshow_graph.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_files.h"
#include "tests/wine/wine_test_formats.h"

namespace {

using winetest::InputLayout;
using winetest::OutputLayout;

// A run of a few frames takes well under a second.
constexpr DWORD CompletionTimeoutMs = 20000;

const zodazi::InputFormat* LayoutNamed(const std::string& name) {
    for (const zodazi::InputFormat& format : zodazi::InputFormats)
        if (strcasecmp(name.c_str(), format.name) == 0) return &format;
    return nullptr;
}

const zodazi::OutputFormat* OutputNamed(const std::string& name) {
    for (const zodazi::OutputFormat& format : zodazi::OutputFormats)
        if (strcasecmp(name.c_str(), format.name) == 0) return &format;
    return nullptr;
}

// The subtype a program sets its grabber to for an output.
const GUID* SubtypeOf(OutputLayout kind) {
    switch (kind) {
        case OutputLayout::Rgb24: return &MEDIASUBTYPE_RGB24;
        case OutputLayout::Rgb555: return &MEDIASUBTYPE_RGB555;
        case OutputLayout::Rgb565: return &MEDIASUBTYPE_RGB565;
        default: return nullptr;
    }
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The installed decoder that programs get for the input and this output:
// it must be zodazi.
HIC LocateZodazi(BITMAPINFOHEADER* input, BITMAPINFOHEADER* output) {
    HIC hic = ICLocate(ICTYPE_VIDEO, 0, input, output, ICMODE_DECOMPRESS);
    WT_CHECK(hic != nullptr);
    if (!hic) return nullptr;
    ICINFO info{};
    info.dwSize = sizeof(info);
    WT_CHECK(ICGetInfo(hic, &info, sizeof(info)) == sizeof(info));
    WT_CHECK(std::wcscmp(info.szName, L"ZODAZI") == 0);
    return hic;
}

struct Movie {
    InputLayout layout;
    int width, height;
    std::vector<std::uint8_t> source, reference;
    std::size_t frameBytes, frames;
};

// Every delivered frame against zodazi's own ICDecompress under the
// connected header, and against the reference.
void CompareFrames(const Movie& movie, OutputLayout kind, const winetest::GraphRun& run) {
    BITMAPINFOHEADER input = client::InputHeader(movie.layout, movie.width, movie.height);
    auto format = run.format;
    const std::size_t rowBytes = winetest::OutputRowBytes(kind, movie.width);
    const std::size_t image = rowBytes * static_cast<std::size_t>(movie.height);
    WT_CHECK_EQ(format.header.biWidth, movie.width);
    WT_CHECK_EQ(format.header.biHeight < 0 ? -format.header.biHeight : format.header.biHeight, movie.height);
    HIC hic = LocateZodazi(&input, &format.header);
    if (!hic) return;
    WT_CHECK_EQ(ICDecompressBegin(hic, &input, &format.header), ICERR_OK);
    std::vector<std::uint8_t> own(image);
    for (std::size_t i = 0; i < run.samples.size() && i < movie.frames; ++i) {
        winetest::SetCase("frame " + std::to_string(i));
        const std::vector<std::uint8_t>& sample = run.samples[i];
        WT_CHECK_EQ(sample.size(), image);
        if (sample.size() != image) continue;
        const std::uint8_t* frame = movie.source.data() + i * movie.frameBytes;
        WT_CHECK_EQ(ICDecompress(hic, 0, &input, const_cast<std::uint8_t*>(frame), &format.header, own.data()),
                    ICERR_OK);
        WT_CHECK_BYTES(sample.data(), own.data(), image, rowBytes);
        const std::vector<std::uint8_t> expected = winetest::OrientedFrame(
            kind, movie.reference.data() + i * image, rowBytes, movie.height, format.header.biHeight > 0);
        WT_CHECK_BYTES(sample.data(), expected.data(), image, rowBytes);
    }
    ICDecompressEnd(hic);
    ICClose(hic);
}

// The subtypes the filter offers, as DirectShow names them.
std::string SubtypeText(const GUID& subtype) {
    const struct {
        const GUID* subtype;
        const char* name;
    } names[] = {{&MEDIASUBTYPE_RGB32, "RGB32"}, {&MEDIASUBTYPE_RGB24, "RGB24"}, {&MEDIASUBTYPE_RGB565, "RGB565"},
                 {&MEDIASUBTYPE_RGB555, "RGB555"}, {&MEDIASUBTYPE_RGB8, "RGB8"}};
    for (const auto& name : names)
        if (subtype == *name.subtype) return name.name;
    char text[16];
    std::snprintf(text, sizeof(text), "{%08lX-...}", static_cast<unsigned long>(subtype.Data1));
    return text;
}

// What zodazi answers to the header the filter offers or begins with.
LRESULT ZodaziQuery(BITMAPINFOHEADER input, BITMAPINFOHEADER output) {
    HIC hic = ICOpen(ICTYPE_VIDEO, zodazi::FourccYuy2, ICMODE_DECOMPRESS);
    WT_CHECK(hic != nullptr);
    if (!hic) return ICERR_ERROR;
    const LRESULT answer = ICDecompressQuery(hic, &input, &output);
    ICClose(hic);
    return answer;
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = "directshow_graph_test";
    if (argc != 7) {
        std::printf("usage: %s <media dir> <yuy2|i420> <width> <height> <rgb24|rgb555|rgb565> <expected>\n", program);
        return 2;
    }
    const zodazi::InputFormat* layout = LayoutNamed(argv[2]);
    const zodazi::OutputFormat* output = OutputNamed(argv[5]);
    const std::string expected = argv[6];
    if (!layout || !output || !SubtypeOf(output->layout) ||
        (expected != "frames" && expected != "no-connection" && expected != "no-frames")) {
        std::printf("%s: a layout, an RGB output and frames, no-connection or no-frames\n", program);
        return 2;
    }
    Movie movie{layout->layout, std::atoi(argv[3]), std::atoi(argv[4]), {}, {}, 0, 0};
    const std::string stem = std::string(argv[1]) + "/" + Lower(argv[2]) + "-" + argv[3] + "x" + argv[4];
    movie.source = winetest::ReadWholeFile(stem + ".yuv");
    movie.reference = winetest::ReadWholeFile(stem + "." + Lower(output->name));
    movie.frameBytes = winetest::InputFrameBytes(movie.layout, movie.width, movie.height);
    movie.frames = movie.source.size() / movie.frameBytes;
    const std::size_t image = winetest::OutputRowBytes(output->layout, movie.width) * movie.height;
    if (movie.frames == 0 || movie.reference.size() != movie.frames * image) {
        std::printf("%s: the media files %s.* are missing or disagree in size\n", program, stem.c_str());
        return 2;
    }
    const std::string name = stem.substr(stem.find_last_of('/') + 1) + " " + Lower(output->name) + ", " +
                             std::to_string(8 * sizeof(void*)) + "-bit";
    winetest::SetCase(name);

    WT_CHECK(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    const std::string path = winetest::WindowsPath(stem + ".avi");
    const winetest::GraphRun run =
        winetest::RunGrabberGraph(std::wstring(path.begin(), path.end()), *SubtypeOf(output->layout),
                                  CompletionTimeoutMs);
    CoUninitialize();
    std::printf("%s: filters %s, upstream %s, decompressor to grabber %s", name.c_str(),
                winetest::HresultText(run.build).c_str(), winetest::HresultText(run.upstream).c_str(),
                winetest::HresultText(run.connect).c_str());
    if (SUCCEEDED(run.connect))
        std::printf(" (%s %ldx%ld, biSizeImage %lu)", client::OutputText(run.format.header).c_str(),
                    static_cast<long>(run.format.header.biWidth), static_cast<long>(run.format.header.biHeight),
                    static_cast<unsigned long>(run.format.header.biSizeImage));
    std::printf(", run %s, completion %s (event %ld), %zu of %zu frames delivered\n",
                winetest::HresultText(run.run).c_str(), winetest::HresultText(run.completion).c_str(),
                static_cast<long>(run.event), run.samples.size(), movie.frames);
    for (const winetest::GraphRun::Offer& offer : run.offers)
        std::printf("  offered: %s, %s %ldx%ld, biSizeImage %lu\n", SubtypeText(offer.subtype).c_str(),
                    client::OutputText(offer.header).c_str(), static_cast<long>(offer.header.biWidth),
                    static_cast<long>(offer.header.biHeight), static_cast<unsigned long>(offer.header.biSizeImage));
    WT_CHECK_EQ(run.build, S_OK);
    WT_CHECK_EQ(run.upstream, S_OK);

    BITMAPINFOHEADER input = client::InputHeader(movie.layout, movie.width, movie.height);
    if (expected == "frames") {
        WT_CHECK_EQ(run.connect, S_OK);
        // S_FALSE: the graph is still on its way to running.
        WT_CHECK(SUCCEEDED(run.run));
        WT_CHECK_EQ(run.completion, S_OK);
        WT_CHECK_EQ(run.event, EC_COMPLETE);
        WT_CHECK_EQ(run.samples.size(), movie.frames);
        CompareFrames(movie, output->layout, run);
    } else if (expected == "no-connection") {
        // The filter offers 24-bit RGB sized as width * height * 3, short of
        // the padded rows zodazi writes, and zodazi refuses it; the padded
        // size it takes, and the one offer of it, zodazi's proposal, is
        // labelled with another subtype.
        WT_CHECK(FAILED(run.connect));
        bool packedOffer = false;
        for (const winetest::GraphRun::Offer& offer : run.offers) {
            if (offer.header.biBitCount != 24 || offer.header.biWidth != movie.width) continue;
            const bool taken = ZodaziQuery(input, offer.header) == ICERR_OK;
            WT_CHECK(!taken || offer.subtype != MEDIASUBTYPE_RGB24);
            packedOffer = packedOffer || (offer.subtype == MEDIASUBTYPE_RGB24 &&
                                          offer.header.biSizeImage == static_cast<DWORD>(movie.width * movie.height * 3));
        }
        WT_CHECK(packedOffer);
        BITMAPINFOHEADER offer = client::OutputFormatFor(output->layout, movie.width, movie.height).header;
        offer.biSizeImage = static_cast<DWORD>(movie.width * movie.height * offer.biBitCount / 8);
        WT_CHECK(offer.biSizeImage < image);
        WT_CHECK_EQ(ZodaziQuery(input, offer), ICERR_BADFORMAT);
        offer.biSizeImage = static_cast<DWORD>(image);
        WT_CHECK_EQ(ZodaziQuery(input, offer), ICERR_OK);
    } else {
        // The filter connects, then begins with its input format as the
        // output, which zodazi, having no output of that layout, refuses;
        // the filter sends no frame, and the stream ends.
        WT_CHECK_EQ(run.connect, S_OK);
        WT_CHECK(SUCCEEDED(run.run));
        WT_CHECK_EQ(run.event, EC_COMPLETE);
        WT_CHECK_EQ(run.samples.size(), 0);
        WT_CHECK_EQ(ZodaziQuery(input, input), ICERR_BADFORMAT);
    }
    return winetest::Finish(program);
}
