// Times the driver DLL as a client drives it: ICOpen, ICDecompressBegin on an
// active instance, then ICDecompress frame after frame. Built in both Windows
// trees and run under Wine by scripts/bench.sh, so that the 32-bit and the
// 64-bit DLL convert the same frames in one run and can be compared.
//
//   icdecompress_bench <zodazi.dll, as a Windows path> [WxH[:sets],...] [seconds per sample]
//
// A size with `sets` above 1 is timed out of cache: each frame converts the
// next of that many source and destination buffers, as the native benchmark
// does at that size. Prints one line per conversion, orientation, size and
// offset of both buffers from a cache line (line_offsets.h), and three per
// conversion and size for its limit, the fastest copy of its traffic: the C
// runtime's memcpy, the string move and a copy with non-temporal stores of
// (source + destination bytes) / 2, the same way, on aligned buffers:
//   <arch> <conversion> <orientation> <W>x<H> <fps> <offset>
//   <arch> <conversion> limit-memcpy|limit-string-move|limit-streamed <W>x<H> <fps> 0
//
//   icdecompress_bench --pair <before.dll> <after.dll> [WxH[:sets],...] [seconds per sample] [rounds]
//
// compares two builds of the driver in one process, for a change's before
// and after: each sample of one DLL is followed by the same of the other,
// and each keeps its best of the rounds. Separate runs of the two under
// Wine moved code neither changed by 0.1 to 0.2 on a shared machine; one
// DLL against itself this way moved 0.03 over a conversion's figures. Both
// are opened as functions, so nothing is installed. Prints per conversion,
// orientation, size and offset, then per conversion and size the geometric
// mean of after / before on a line and off one:
//   <arch> <conversion> <orientation> <W>x<H> <offset> <before fps> <after fps> <after / before>
//   <arch> <conversion> <W>x<H> on-line|off-line <geometric mean of after / before>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "bench/limit_copies.h"
#include "bench/line_offsets.h"
#include "client/client_formats.h"
#include "platform/win_types.h"

namespace {

struct Conversion {
    const char* name;
    DWORD input;
    WORD inputBits;
    DWORD compression;
    WORD bitCount;
};

constexpr DWORD Yuy2 = zodazi::FourccYuy2;

// The conversion table's conversions as a client meets them, one for each
// pair of layouts, named as the native benchmark's reference names them.
std::vector<Conversion> TableConversions() {
    static std::vector<std::string> names;
    std::vector<Conversion> conversions;
    for (const zodazi::Conversion& row : zodazi::Conversions) {
        if (!client::ServedWithoutQuirk(row) || row.orientation == zodazi::Orientation::TopDown) continue;
        names.push_back(std::string(zodazi::NameOf(row.input)) + "->" + zodazi::NameOf(row.output));
        const zodazi::InputFormat& input = zodazi::FormatOf(row.input);
        conversions.push_back({nullptr, input.fourcc, static_cast<WORD>(input.bitsPerPixel), row.compression,
                               row.bitCount});
    }
    for (std::size_t i = 0; i < conversions.size(); ++i) conversions[i].name = names[i].c_str();
    return conversions;
}

const std::vector<Conversion> Conversions = TableConversions();

struct Size {
    int width, height;
    int sets;
};

// The same pseudo-random bytes in every build, so both DLLs see one frame.
std::vector<std::uint8_t> Frame(std::size_t bytes) { return client::PseudoRandomFrame(bytes, 0x2B0F5EEDu); }

// A frame's bytes at `offset` past a cache line, whatever the heap gave.
class PlacedFrame {
public:
    PlacedFrame(const std::vector<std::uint8_t>& bytes, int offset)
        : storage(bytes.size() + zodazi_bench::LineOffsetSlack),
          frame(zodazi_bench::AtLineOffset(storage.data(), offset)) {
        std::copy(bytes.begin(), bytes.end(), frame);
    }
    // A move keeps the storage, and so the frame, where it is.
    PlacedFrame(PlacedFrame&&) = default;
    PlacedFrame(const PlacedFrame&) = delete;
    std::uint8_t* data() const { return frame; }

private:
    std::vector<std::uint8_t> storage;
    std::uint8_t* frame;
};

std::vector<PlacedFrame> PlacedFrames(int sets, const std::vector<std::uint8_t>& bytes, int offset) {
    std::vector<PlacedFrame> frames;
    frames.reserve(sets);
    for (int set = 0; set < sets; ++set) frames.emplace_back(bytes, offset);
    return frames;
}

double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A BITMAPINFOHEADER followed by room for the three 5-6-5 masks.
struct OutputFormat {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

// Calls per second of `call(set)`, taking the sets in turn: the best of
// five samples of `seconds` each, after one untimed; 0 when a call failed.
// Two runs measured the first conversion of a size at a fifth of its speed
// in every round; the untimed sample keeps the start of a sequence on fresh
// buffers out of the ones that count.
template <typename Call>
double CallsPerSecond(Call call, int sets, double seconds) {
    int set = 0;
    const auto next = [&] {
        const bool ok = call(set);
        set = (set + 1) % sets;
        return ok;
    };
    for (const double start = Now(); Now() - start < seconds;)
        if (!next()) return 0;
    std::vector<double> rates;
    for (int sample = 0; sample < 5; ++sample) {
        long calls = 0;
        const double start = Now();
        double elapsed = 0;
        do {
            for (int i = 0; i < 4; ++i)
                if (!next()) return 0;
            calls += 4;
            elapsed = Now() - start;
        } while (elapsed < seconds);
        rates.push_back(static_cast<double>(calls) / elapsed);
    }
    return *std::max_element(rates.begin(), rates.end());
}

std::size_t SourceBytes(const Conversion& c, Size size) {
    return zodazi::InputFormatOf(c.input)->FrameBytes(size.width, size.height);
}

// In bitmap rows, padded to 4 bytes.
std::size_t OutputBytes(const Conversion& c, Size size) {
    const std::size_t rowBytes = (static_cast<std::size_t>(size.width) * c.bitCount / 8 + 3) / 4 * 4;
    return rowBytes * static_cast<std::size_t>(size.height);
}

// Frames per second; 0 when the driver refused the sequence or a frame.
double TimeConversion(HIC decoder, const Conversion& c, Size size, bool bottomUp, int offset, double seconds) {
    BITMAPINFOHEADER input{};
    input.biSize = sizeof(input);
    input.biWidth = size.width;
    input.biHeight = size.height;
    input.biPlanes = 1;
    input.biBitCount = c.inputBits;
    input.biCompression = c.input;
    input.biSizeImage = static_cast<DWORD>(SourceBytes(c, size));

    OutputFormat output{};
    output.header.biSize = sizeof(BITMAPINFOHEADER);
    output.header.biWidth = size.width;
    output.header.biHeight = bottomUp ? size.height : -size.height;
    output.header.biPlanes = 1;
    output.header.biBitCount = c.bitCount;
    output.header.biCompression = c.compression;
    output.masks[0] = 0xF800, output.masks[1] = 0x07E0, output.masks[2] = 0x001F;
    output.header.biSizeImage = static_cast<DWORD>(OutputBytes(c, size));

    const std::vector<PlacedFrame> sources = PlacedFrames(size.sets, Frame(input.biSizeImage), offset);
    const std::vector<PlacedFrame> destinations =
        PlacedFrames(size.sets, std::vector<std::uint8_t>(output.header.biSizeImage), offset);
    if (ICDecompressBegin(decoder, &input, &output.header) != ICERR_OK) return 0;
    const double fps = CallsPerSecond(
        [&](int set) {
            return ICDecompress(decoder, 0, &input, sources[set].data(), &output.header, destinations[set].data()) ==
                   ICERR_OK;
        },
        size.sets, seconds);
    ICDecompressEnd(decoder);
    return fps;
}

// Copies per second of `bytes` by `copy`, on the size's buffer sets, on
// cache lines.
template <typename Copy>
double TimeCopy(Copy copy, std::size_t bytes, Size size, double seconds) {
    const std::vector<PlacedFrame> sources = PlacedFrames(size.sets, Frame(bytes), 0);
    const std::vector<PlacedFrame> destinations = PlacedFrames(size.sets, std::vector<std::uint8_t>(bytes), 0);
    return CallsPerSecond(
        [&](int set) {
            copy(sources[set].data(), destinations[set].data(), bytes);
            return true;
        },
        size.sets, seconds);
}

void MemcpyCopy(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes) {
    std::memcpy(destination, source, bytes);
}

typedef void (*CopyFn)(const std::uint8_t*, std::uint8_t*, std::size_t);

const struct LimitCopy {
    const char* name;
    CopyFn copy;
} LimitCopies[] = {{"limit-memcpy", MemcpyCopy},
                   {"limit-string-move", zodazi_bench::StringMoveCopy},
                   {"limit-streamed", zodazi_bench::StreamedCopy}};

// Every limit copy of each conversion's traffic, each traffic timed once.
void PrintLimits(const char* arch, Size size, double seconds) {
    std::vector<std::size_t> traffics;
    std::vector<std::vector<double>> rates;
    for (const Conversion& c : Conversions) {
        const std::size_t half = (SourceBytes(c, size) + OutputBytes(c, size)) / 2;
        const std::size_t seen = std::find(traffics.begin(), traffics.end(), half) - traffics.begin();
        if (seen == traffics.size()) {
            traffics.push_back(half);
            rates.emplace_back();
            for (const LimitCopy& limit : LimitCopies) rates.back().push_back(TimeCopy(limit.copy, half, size, seconds));
        }
        for (std::size_t i = 0; i < std::size(LimitCopies); ++i)
            std::printf("%s %s %s %dx%d %.0f 0\n", arch, c.name, LimitCopies[i].name, size.width, size.height,
                        rates[seen][i]);
        std::fflush(stdout);
    }
}

std::vector<Size> SizesFrom(const char* text) {
    std::vector<Size> sizes;
    std::string list = text;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        Size size{0, 0, 1};
        const int fields = std::sscanf(list.substr(at, end - at).c_str(), "%dx%d:%d", &size.width, &size.height,
                                       &size.sets);
        if (fields >= 2 && size.sets >= 1) sizes.push_back(size);
        at = end + 1;
    }
    return sizes;
}

// A build of the driver opened as a function, for the paired comparison.
HIC OpenAsFunction(const char* path, DWORD handler) {
    const HMODULE module = LoadLibraryA(path);
    const FARPROC proc = module ? GetProcAddress(module, "DriverProc") : nullptr;
    return proc ? ICOpenFunction(ICTYPE_VIDEO, handler, ICMODE_DECOMPRESS, proc) : nullptr;
}

int ComparePair(const char* before, const char* after, const std::vector<Size>& sizes, double seconds,
                int rounds) {
    const char* arch = sizeof(void*) == 8 ? "win64" : "win32";
    const HIC decoders[2] = {OpenAsFunction(before, Yuy2), OpenAsFunction(after, mmioFOURCC('Z', 'P', 'A', 'B'))};
    if (!decoders[0] || !decoders[1]) {
        std::printf("icdecompress_bench: cannot open %s\n", decoders[0] ? after : before);
        return 1;
    }
    int failures = 0;
    for (const Size size : sizes) {
        for (const Conversion& c : Conversions) {
            double logs[2] = {0, 0};
            int counts[2] = {0, 0};
            for (const bool bottomUp : {true, false}) {
                for (const int offset : zodazi_bench::LineOffsets) {
                    double best[2] = {0, 0};
                    for (int round = 0; round < rounds; ++round)
                        for (int side = 0; side < 2; ++side)
                            best[side] = std::max(best[side],
                                                  TimeConversion(decoders[side], c, size, bottomUp, offset, seconds));
                    if (best[0] == 0 || best[1] == 0) {
                        ++failures;
                        continue;
                    }
                    std::printf("%s %s %s %dx%d %d %.0f %.0f %.3f\n", arch, c.name, bottomUp ? "bottom-up" : "top-down",
                                size.width, size.height, offset, best[0], best[1], best[1] / best[0]);
                    logs[offset != 0] += std::log(best[1] / best[0]);
                    ++counts[offset != 0];
                }
            }
            for (int off = 0; off < 2; ++off)
                if (counts[off])
                    std::printf("%s %s %dx%d %s %.3f\n", arch, c.name, size.width, size.height,
                                off ? "off-line" : "on-line", std::exp(logs[off] / counts[off]));
            std::fflush(stdout);
        }
    }
    for (const HIC decoder : decoders) ICClose(decoder);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--pair") == 0) {
        const int rounds = argc > 6 ? std::atoi(argv[6]) : 15;
        return ComparePair(argv[2], argv[3], SizesFrom(argc > 4 ? argv[4] : "1920x1080"),
                           argc > 5 ? std::atof(argv[5]) : 0.01, rounds < 1 ? 1 : rounds);
    }
    if (argc < 2) {
        std::printf("usage: icdecompress_bench <zodazi.dll> [WxH[:sets],...] [seconds per sample]\n"
                    "       icdecompress_bench --pair <before.dll> <after.dll> [WxH[:sets],...] [seconds] [rounds]\n");
        return 2;
    }
    const std::vector<Size> sizes = SizesFrom(argc > 2 ? argv[2] : "640x480,1920x1080");
    const double seconds = argc > 3 ? std::atof(argv[3]) : 0.2;
    const char* arch = sizeof(void*) == 8 ? "win64" : "win32";
    if (!ICInstall(ICTYPE_VIDEO, Yuy2, reinterpret_cast<LPARAM>(argv[1]), nullptr, ICINSTALL_DRIVER)) {
        std::printf("icdecompress_bench: cannot install %s\n", argv[1]);
        return 1;
    }
    HIC decoder = ICOpen(ICTYPE_VIDEO, Yuy2, ICMODE_DECOMPRESS);
    if (!decoder) {
        std::printf("icdecompress_bench: ICOpen failed\n");
        return 1;
    }
    int failures = 0;
    for (const Size size : sizes) {
        PrintLimits(arch, size, seconds);
        // Offsets inside each conversion, so that a slow spell of the machine
        // falls on the aligned figure and the others alike.
        for (const Conversion& c : Conversions) {
            for (const bool bottomUp : {true, false}) {
                for (const int offset : zodazi_bench::LineOffsets) {
                    const double fps = TimeConversion(decoder, c, size, bottomUp, offset, seconds);
                    if (fps == 0) ++failures;
                    std::printf("%s %s %s %dx%d %.0f %d\n", arch, c.name, bottomUp ? "bottom-up" : "top-down",
                                size.width, size.height, fps, offset);
                    std::fflush(stdout);
                }
            }
        }
    }
    ICClose(decoder);
    return failures == 0 ? 0 : 1;
}
