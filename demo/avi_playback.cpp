// Plays an AVI file through AVIFile, which finds zodazi.dll through the
// compression manager, into every output the driver serves for the file's
// layout, in both orientations. For each it prints the frames decoded, the
// resolution and the frames per second, and writes the first decoded frame:
// a BMP file, or the raw bytes of a YUY2 copy.
//
//   avi_playback <zodazi.dll> <file.avi> <output prefix>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>
#include <mmsystem.h>
#include <vfw.h>

#include "tests/wine/wine_test_files.h"
#include "tests/wine/wine_test_formats.h"
#include "tests/wine/wine_test_registration.h"

namespace {

using winetest::OutputFormat;
using winetest::OutputLayout;
using winetest::WindowsPath;

constexpr DWORD FourccYuy2 = mmioFOURCC('Y', 'U', 'Y', '2');
constexpr DWORD FourccI420 = mmioFOURCC('I', '4', '2', '0');

const OutputLayout Outputs[] = {OutputLayout::Rgb24, OutputLayout::Rgb555, OutputLayout::Rgb565, OutputLayout::Yuy2};

// The RGB 565 output and the YUY2 copy are tried for YUY2 files only; main skips them when the
// file holds I420.
bool ServedOnlyFromYuy2(OutputLayout kind) { return kind == OutputLayout::Rgb565 || kind == OutputLayout::Yuy2; }

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* file = std::fopen(WindowsPath(path).c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, because fclose is evaluated first. Its answer
    // counts too: buffered bytes may reach the disk only then, so a full disk can show up here.
    return std::fclose(file) == 0 && written;
}

void Append(std::vector<std::uint8_t>& bytes, const void* data, std::size_t size) {
    const std::uint8_t* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

// The size of a device-independent bitmap, whose rows are padded to 4 bytes.
std::size_t BitmapBytes(const BITMAPINFOHEADER& header) {
    const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // A width of 5 at 24 bits gives 15 bytes, which the next line rounds up to 16. The height
    // counts without its sign, which only tells the orientation.
    const std::size_t rowBytes = static_cast<std::size_t>(header.biWidth) * header.biBitCount / 8;
    return ((rowBytes + 3) & ~static_cast<std::size_t>(3)) * static_cast<std::size_t>(rows);
}

// The frame is a device-independent bitmap, laid out as a BMP file holds it.
bool WriteBitmap(const std::string& path, const OutputFormat& format, const std::uint8_t* bits) {
    const BITMAPINFOHEADER& header = format.header;
    // Only a BI_BITFIELDS bitmap carries colour masks between header and pixels. For the others
    // the size is 0, so the pixel offset is 14 + 40 = 54 and the Append of the masks adds nothing.
    const std::size_t masks = header.biCompression == BI_BITFIELDS ? sizeof format.masks : 0;

    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = static_cast<DWORD>(sizeof file + sizeof header + masks);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + BitmapBytes(header));

    std::vector<std::uint8_t> bytes;
    Append(bytes, &file, sizeof file);
    Append(bytes, &header, sizeof header);
    Append(bytes, format.masks, masks);
    Append(bytes, bits, BitmapBytes(header));
    return WriteFile(path, bytes);
}

// Converts a difference of performance counter ticks into seconds; both values must come from
// QueryPerformanceCounter.
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Decodes every frame once; false when the driver could not be used.
bool Play(PAVISTREAM stream, const BITMAPINFOHEADER& source, OutputLayout kind, bool bottomUp,
          const std::string& outputPrefix) {
    const char* arch = sizeof(void*) == 8 ? "win64" : "win32";
    const char* orientation = bottomUp ? "bottom-up" : "top-down";
    // main lets only YUY2 and I420 through, so whatever is not YUY2 here is I420.
    const char* layout = source.biCompression == FourccYuy2 ? "YUY2" : "I420";
    const char* name = winetest::OutputName(kind);
    const LONG width = source.biWidth, rows = source.biHeight < 0 ? -source.biHeight : source.biHeight;

    // A negative height asks for a top-down bitmap, whose first row in memory is the top one; a
    // positive height asks for bottom-up.
    OutputFormat format = winetest::OutputFormatFor(kind, width, bottomUp ? rows : -rows);
    BITMAPINFOHEADER& header = format.header;
    // avifil32 completes the size for bottom-up BI_RGB only.
    header.biSizeImage = static_cast<DWORD>(BitmapBytes(header));

    // The wanted header goes in with the open, so a driver that cannot produce this layout is
    // found here, before any frame is decoded. The source format comes from the stream itself.
    PGETFRAME frames = AVIStreamGetFrameOpen(stream, &header);
    if (!frames) {
        std::printf("%s  %s -> %-6s %-9s  the driver refused the format\n", arch, layout, name, orientation);
        return false;
    }
    // A stream need not start at sample 0, so frames are counted from its own start.
    const LONG start = AVIStreamStart(stream), length = AVIStreamLength(stream);
    LONG decoded = 0;
    bool firstWritten = false;
    LARGE_INTEGER began, ended;
    QueryPerformanceCounter(&began);
    for (LONG frame = start; frame < start + length; ++frame) {
        const BITMAPINFOHEADER* picture = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(frames, frame));
        // A frame that cannot be decoded ends the loop. The count then stays below the stream's
        // length, which makes the result false at the end.
        if (!picture) break;
        ++decoded;
        // Later frames are only decoded and counted; the first one is also written out.
        if (frame != start) continue;
        // Wine's avifil32 puts the pixels straight after the header, for
        // BI_BITFIELDS too. Writing the file is kept out of the timing.
        LARGE_INTEGER pausedAt, resumedAt;
        QueryPerformanceCounter(&pausedAt);
        const std::uint8_t* bits = reinterpret_cast<const std::uint8_t*>(picture) + picture->biSize +
                                   picture->biClrUsed * sizeof(RGBQUAD);
        const std::string stem = outputPrefix + "-" + layout + "-" + name + "-" + orientation;
        // A YUY2 copy goes out as bare bytes, biSizeImage of them, with no file header; the RGB
        // layouts become BMP files.
        if (kind == OutputLayout::Yuy2)
            firstWritten = WriteFile(stem + ".yuy2", std::vector<std::uint8_t>(bits, bits + header.biSizeImage));
        else
            firstWritten = WriteBitmap(stem + ".bmp", format, bits);
        QueryPerformanceCounter(&resumedAt);
        // Moving the start forward by the pause takes the writing out of the measured time: a
        // start at tick 1000 and a pause of 300 ticks continue as a start at 1300.
        began.QuadPart += resumedAt.QuadPart - pausedAt.QuadPart;
    }
    QueryPerformanceCounter(&ended);
    AVIStreamGetFrameClose(frames);

    const double seconds = Seconds(began, ended);
    std::printf("%s  %s -> %-6s %-9s  %ld frames  %ldx%ld  %7.1f fps%s\n", arch, layout, name,
                orientation, static_cast<long>(decoded), static_cast<long>(width), static_cast<long>(rows),
                seconds > 0 ? decoded / seconds : 0.0, firstWritten ? "" : "  (first frame not written)");
    // Success needs every frame decoded and the first one written, so a stream without frames
    // counts as a failure too.
    return decoded == length && firstWritten;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: avi_playback <zodazi.dll> <file.avi> <output prefix>\n");
        return 2;
    }
    // Registration has to come before the file work, because AVIFile looks for the decoder through
    // the compression manager when Play asks for frames.
    if (!winetest::RegisterDriver(argv[1])) {
        std::printf("avi_playback: cannot register %s\n", argv[1]);
        return 1;
    }
    AVIFileInit();
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    // Stays 1 unless a supported stream is found. The failure branches print their reason and fall
    // through to the shared release code at the end.
    int status = 1;
    if (AVIFileOpenA(&file, WindowsPath(argv[2]).c_str(), OF_READ, nullptr) != AVIERR_OK) {
        std::printf("avi_playback: cannot open %s\n", argv[2]);
    } else if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) != AVIERR_OK) {
        std::printf("avi_playback: %s has no video stream\n", argv[2]);
    } else {
        LONG size = 0;
        // Without a buffer the call only reports the format's size; the second call below fetches
        // the bytes.
        AVIStreamReadFormat(stream, AVIStreamStart(stream), nullptr, &size);
        // The buffer holds at least a full BITMAPINFOHEADER and starts zeroed, so the fields read
        // through the cast below lie inside it even when the stream reports a shorter format.
        std::vector<std::uint8_t> format(size < static_cast<LONG>(sizeof(BITMAPINFOHEADER)) ? sizeof(BITMAPINFOHEADER)
                                                                                           : size);
        AVIStreamReadFormat(stream, AVIStreamStart(stream), format.data(), &size);
        const BITMAPINFOHEADER& source = *reinterpret_cast<const BITMAPINFOHEADER*>(format.data());
        if (source.biCompression != FourccYuy2 && source.biCompression != FourccI420) {
            std::printf("avi_playback: %s holds neither YUY2 nor I420 frames\n", argv[2]);
        } else {
            // One failed output sets the status back to 1, but the remaining ones still run. A
            // YUY2 file gets four layouts in two orientations, eight runs; an I420 file gets two
            // layouts, four runs.
            status = 0;
            for (const OutputLayout kind : Outputs) {
                if (ServedOnlyFromYuy2(kind) && source.biCompression != FourccYuy2) continue;
                for (bool bottomUp : {true, false})
                    if (!Play(stream, source, kind, bottomUp, argv[3])) status = 1;
            }
        }
    }
    // The stream goes before the file it came from, and both before AVIFileExit, which pairs with
    // AVIFileInit. Either pointer is still null if its open did not succeed.
    if (stream) AVIStreamRelease(stream);
    if (file) AVIFileRelease(file);
    AVIFileExit();
    return status;
}
