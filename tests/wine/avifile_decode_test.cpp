// Decodes a real AVI file through AVIFile, which finds the driver through the
// compression manager, into every output the driver serves for the file's
// layout, both orientations. Every frame must equal, byte for byte, what the
// scalar reference made of the same frames on the host, and the 24-bit
// frames must stay close to ffmpeg's own BT.601 conversion.
//
//   avifile_decode_test <zodazi.dll> <media dir> <yuy2|i420> <width> <height> [movie.avi]
//
// The media directory holds what tests/wine/make-test-avis.sh writes. A
// movie given holds the same frames under other headers (a 124-byte format,
// a colour count no 24-bit picture has): the proposal must still be one the
// driver begins with, and the frames land where it says.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_files.h"
#include "tests/wine/wine_test_formats.h"
#include "tests/wine/wine_test_registration.h"

namespace {

using winetest::InputLayout;
using winetest::OutputLayout;

// Per channel. The driver's coefficients are 7-bit fixed point; the largest
// difference seen was 4.
constexpr int FfmpegTolerance = 6;

struct Request {
    std::string name;
    OutputLayout kind;
    bool bottomUp;
    bool proposal;     // no format given: the driver's proposal is used
    bool setSizeImage; // avifil32 completes biSizeImage for bottom-up BI_RGB only
};

// The proposal, then every output the table converts the layout into in
// each orientation but the one the proposal is (24-bit RGB, bottom-up).
std::vector<Request> RequestsFor(InputLayout layout) {
    std::vector<Request> requests = {{"the proposal", OutputLayout::Rgb24, true, true, false}};
    for (const zodazi::Conversion& row : zodazi::Conversions) {
        if (row.input != layout || !client::ServedWithoutQuirk(row)) continue;
        for (const bool bottomUp : {true, false}) {
            if (row.orientation != zodazi::Orientation::Either && row.BottomUp() != bottomUp) continue;
            if (row.output == OutputLayout::Rgb24 && bottomUp) continue;
            const bool bitmapRgb = row.compression == zodazi::CompressionRgb;
            requests.push_back({client::ConversionText(row) + (row.orientation == zodazi::Orientation::Either
                                                                   ? (bottomUp ? " bottom-up" : " top-down")
                                                                   : ""),
                                row.output, bottomUp, false, !(bottomUp && bitmapRgb)});
        }
    }
    return requests;
}

struct Media {
    InputLayout layout;
    int width, height;
    LONG frames;
    std::vector<std::uint8_t> source, ffmpegBgr24;
    // By OutputLayout: the reference frames of each pixel output of the
    // layout; the copy's are the source.
    std::vector<std::uint8_t> converted[std::size(zodazi::OutputFormats)];

    const std::vector<std::uint8_t>& Expected(OutputLayout kind) const {
        if (zodazi::Copies(layout, kind)) return source;
        return converted[static_cast<std::size_t>(kind)];
    }
};

// What make-test-avis.sh names a reference file of an output: rgb24.
std::string FileKind(OutputLayout kind) {
    std::string name = zodazi::NameOf(kind);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool LoadMedia(const std::string& stem, Media& media) {
    media.source = winetest::ReadWholeFile(stem + ".yuv");
    media.ffmpegBgr24 = winetest::ReadWholeFile(stem + ".ffmpeg.bgr24");
    const std::size_t frameBytes = winetest::InputFrameBytes(media.layout, media.width, media.height);
    const std::size_t rows = static_cast<std::size_t>(media.height);
    media.frames = static_cast<LONG>(media.source.size() / frameBytes);
    const std::size_t frames = static_cast<std::size_t>(media.frames);
    // The reference frames are bitmaps; ffmpeg's rows are packed.
    bool whole = frames > 0 && media.source.size() == frames * frameBytes &&
                 media.ffmpegBgr24.size() == frames * rows * 3 * static_cast<std::size_t>(media.width);
    for (const zodazi::OutputFormat& output : zodazi::OutputFormats) {
        if (zodazi::Copies(media.layout, output.layout) || !zodazi::FindConversion(media.layout, output.layout, true))
            continue;
        std::vector<std::uint8_t>& frame = media.converted[static_cast<std::size_t>(output.layout)];
        frame = winetest::ReadWholeFile(stem + "." + FileKind(output.layout));
        whole = whole && frame.size() == frames * rows * winetest::OutputRowBytes(output.layout, media.width);
    }
    return whole;
}

// Wine's avifil32 puts the pixels straight after the header and its colour
// table, for BI_BITFIELDS too: the frame it hands back carries no masks.
const std::uint8_t* FrameBits(const BITMAPINFOHEADER* header) {
    return reinterpret_cast<const std::uint8_t*>(header) + header->biSize + header->biClrUsed * sizeof(RGBQUAD);
}

// Over the pixels of `rows` rows, `stride` bytes apart in `a` and packed in
// `b`.
int LargestDifference(const std::uint8_t* a, std::size_t stride, const std::vector<std::uint8_t>& b,
                      std::size_t rows) {
    const std::size_t rowBytes = b.size() / rows;
    int largest = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int difference = std::abs(static_cast<int>(a[row * stride + i]) - static_cast<int>(b[row * rowBytes + i]));
            if (difference > largest) largest = difference;
        }
    }
    return largest;
}

// Decodes every frame of the stream as `request` asks; answers the largest
// difference from ffmpeg's frames, for 24-bit output.
int DecodeAll(PAVISTREAM stream, const Media& media, const Request& request) {
    const int width = media.width, height = media.height;
    winetest::OutputFormat format = winetest::OutputFormatFor(request.kind, width, request.bottomUp ? height : -height);
    const std::size_t rowBytes = winetest::OutputRowBytes(request.kind, width);
    const std::size_t frameBytes = rowBytes * height;
    if (request.setSizeImage) format.header.biSizeImage = static_cast<DWORD>(frameBytes);

    PGETFRAME frames = AVIStreamGetFrameOpen(stream, request.proposal ? nullptr : &format.header);
    WT_CHECK(frames != nullptr);
    if (!frames) return 0;
    const LONG start = AVIStreamStart(stream);
    int largest = 0;
    for (LONG frame = 0; frame < media.frames; ++frame) {
        const BITMAPINFOHEADER* header = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(frames, start + frame));
        WT_CHECK(header != nullptr);
        if (!header) break;
        WT_CHECK_EQ(header->biWidth, width);
        WT_CHECK_EQ(header->biHeight, request.bottomUp ? height : -height);
        WT_CHECK_EQ(header->biBitCount, format.header.biBitCount);
        WT_CHECK_EQ(header->biCompression, format.header.biCompression);
        const std::uint8_t* bits = FrameBits(header);

        const std::size_t at = static_cast<std::size_t>(frame) * frameBytes;
        const std::vector<std::uint8_t> expected =
            winetest::OrientedFrame(request.kind, media.Expected(request.kind).data() + at, rowBytes, height,
                                    request.bottomUp);
        WT_CHECK_BYTES(bits, expected.data(), expected.size(), rowBytes);
        if (request.kind != OutputLayout::Rgb24) continue;
        const std::size_t packedRow = 3 * static_cast<std::size_t>(width);
        const std::vector<std::uint8_t> ffmpeg = winetest::OrientedFrame(
            request.kind, media.ffmpegBgr24.data() + frame * packedRow * height, packedRow, height, request.bottomUp);
        const int difference = LargestDifference(bits, rowBytes, ffmpeg, static_cast<std::size_t>(height));
        if (difference > largest) largest = difference;
    }
    WT_CHECK_EQ(AVIStreamGetFrameClose(frames), 0);
    return largest;
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = "avifile_decode_test";
    if (argc != 6 && argc != 7) {
        std::printf("usage: %s <zodazi.dll> <media dir> <yuy2|i420> <width> <height> [movie.avi]\n", program);
        return 2;
    }
    const std::string layoutName = argv[3];
    const zodazi::InputFormat* input = nullptr;
    for (const zodazi::InputFormat& format : zodazi::InputFormats)
        if (strcasecmp(layoutName.c_str(), format.name) == 0) input = &format;
    if (!input) {
        std::printf("%s: the layout is yuy2 or i420\n", program);
        return 2;
    }
    Media media;
    media.layout = input->layout;
    media.width = std::atoi(argv[4]);
    media.height = std::atoi(argv[5]);
    const std::string stem = std::string(argv[2]) + "/" + layoutName + "-" + argv[4] + "x" + argv[5];
    const std::string movie = argc == 7 ? argv[6] : stem + ".avi";
    winetest::SetCase(movie);
    if (!LoadMedia(stem, media)) {
        std::printf("%s: the media files %s.* are missing or disagree in size\n", program, stem.c_str());
        return 2;
    }
    WT_CHECK(winetest::RegisterDriver(argv[1]));

    AVIFileInit();
    PAVIFILE file = nullptr;
    WT_CHECK_EQ(AVIFileOpenA(&file, winetest::WindowsPath(movie).c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    if (file) WT_CHECK_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    if (stream) {
        WT_CHECK_EQ(AVIStreamLength(stream), media.frames);
        int largest = 0;
        for (const Request& request : RequestsFor(media.layout)) {
            winetest::SetCase(movie + ", " + request.name);
            const int difference = DecodeAll(stream, media, request);
            if (difference > largest) largest = difference;
        }
        winetest::SetCase(movie + ", against ffmpeg");
        std::printf("%s: %ld frames of %s; RGB24 differs from ffmpeg's by at most %d (tolerance %d)\n", program,
                    static_cast<long>(media.frames), movie.c_str(), largest, FfmpegTolerance);
        WT_CHECK(largest <= FfmpegTolerance);
        AVIStreamRelease(stream);
    }
    if (file) AVIFileRelease(file);
    AVIFileExit();
    return winetest::Finish(program);
}
