// The pixel layouts, each named once, with the facts every layer reads of
// them: what a frame of an input holds and which sizes it is served at,
// what a pixel of an output takes. Arrays indexed by a layout are checked
// against its order here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodazi {

// FOURCCs as 32-bit little-endian integers, compared exactly.
constexpr std::uint32_t FourccYuy2 = 0x32595559;
constexpr std::uint32_t FourccI420 = 0x30323449;

enum class InputLayout { Yuy2, I420 };

// 24-bit blue-green-red, 16-bit words of 5-5-5 or 5-6-5, or the YUY2 source
// bytes unchanged.
enum class OutputLayout { Rgb24, Rgb555, Rgb565, Yuy2 };

// An input layout: its FOURCC, the bits a pixel of its frames takes, the
// pixels that share one chroma sample across and down, and the frame sizes
// its walk serves. A YUY2 pair of pixels shares its chroma; an I420 chroma
// sample serves a 2x2 block, and its walk reads width and height as signed
// 16-bit values.
struct InputFormat {
    InputLayout layout;
    std::uint32_t fourcc;
    const char* name;
    int bitsPerPixel;
    int chromaWidth;
    int chromaHeight;
    std::int32_t maxWidth;
    std::int32_t maxHeight;
    // Whether its walk reads the whole frame whatever the source size says
    // (the planes lie where the width and height put them), so that a
    // shorter source must be refused; otherwise the walk converts the whole
    // rows a short source holds.
    bool readsWholeFrame;
    // ffmpeg's name of the pixel format, which the test movies and the
    // demo's are written in.
    const char* ffmpegName;

    // `rows` is the absolute height.
    constexpr bool Serves(std::int64_t width, std::int64_t rows) const {
        return width > 0 && rows > 0 && width % chromaWidth == 0 && rows % chromaHeight == 0 && width <= maxWidth &&
               rows <= maxHeight;
    }
    // A whole frame of the layout, in bytes, for any width and height that
    // fit 32 bits: the pixels (below 2^62) are counted in bytes before
    // their bits, which would pass 2^63 at 16 bits a pixel.
    constexpr std::int64_t FrameBytes(std::int64_t width, std::int64_t rows) const {
        const std::int64_t pixels = width * rows;
        return pixels / 8 * bitsPerPixel + pixels % 8 * bitsPerPixel / 8;
    }
};

// By InputLayout.
inline constexpr InputFormat InputFormats[] = {
    {InputLayout::Yuy2, FourccYuy2, "YUY2", 16, 2, 1, INT32_MAX, INT32_MAX, false, "yuyv422"},
    {InputLayout::I420, FourccI420, "I420", 12, 2, 2, 32760, 32766, true, "yuv420p"},
};

// An output layout: its name, the bytes a pixel takes, and the FOURCC of
// the input whose bytes it is unchanged (0 for the RGB layouts).
struct OutputFormat {
    OutputLayout layout;
    const char* name;
    int pixelBytes;
    std::uint32_t fourcc;
};

// By OutputLayout.
inline constexpr OutputFormat OutputFormats[] = {
    {OutputLayout::Rgb24, "RGB24", 3, 0},
    {OutputLayout::Rgb555, "RGB555", 2, 0},
    {OutputLayout::Rgb565, "RGB565", 2, 0},
    {OutputLayout::Yuy2, "YUY2", 2, FourccYuy2},
};

// Each layout's place, by an exhaustive switch: a new layout does not build
// until it is given one here, nor then until its row stands at that place
// in the array above.
constexpr std::size_t LayoutIndex(InputLayout layout) {
    switch (layout) {
        case InputLayout::Yuy2: return 0;
        case InputLayout::I420: return 1;
    }
    return SIZE_MAX;
}
constexpr std::size_t LayoutIndex(OutputLayout layout) {
    switch (layout) {
        case OutputLayout::Rgb24: return 0;
        case OutputLayout::Rgb555: return 1;
        case OutputLayout::Rgb565: return 2;
        case OutputLayout::Yuy2: return 3;
    }
    return SIZE_MAX;
}

// Whether every layout's row stands at its place, and no layout lies past
// the last row.
template <typename Format, std::size_t Count>
constexpr bool InLayoutOrder(const Format (&formats)[Count]) {
    for (std::size_t i = 0; i < Count; ++i)
        if (LayoutIndex(formats[i].layout) != i || static_cast<std::size_t>(formats[i].layout) != i) return false;
    return LayoutIndex(static_cast<decltype(formats[0].layout)>(Count)) == SIZE_MAX;
}
static_assert(InLayoutOrder(InputFormats), "InputFormats is indexed by InputLayout");
static_assert(InLayoutOrder(OutputFormats), "OutputFormats is indexed by OutputLayout");

constexpr const InputFormat& FormatOf(InputLayout layout) { return InputFormats[static_cast<std::size_t>(layout)]; }
constexpr const OutputFormat& FormatOf(OutputLayout layout) {
    return OutputFormats[static_cast<std::size_t>(layout)];
}

constexpr const char* NameOf(InputLayout layout) { return FormatOf(layout).name; }
constexpr const char* NameOf(OutputLayout layout) { return FormatOf(layout).name; }
constexpr int PixelBytes(OutputLayout layout) { return FormatOf(layout).pixelBytes; }

// Whether `output` is `input`'s bytes unchanged: the copy.
constexpr bool Copies(InputLayout input, OutputLayout output) {
    return FormatOf(output).fourcc == FormatOf(input).fourcc;
}

// Whether `output` is 16-bit words packed from the colour channels, 5-5-5
// or 5-6-5: the rows' word packing serves these alone.
constexpr bool PackedWords(OutputLayout output) {
    switch (output) {
        case OutputLayout::Rgb555:
        case OutputLayout::Rgb565: return true;
        case OutputLayout::Rgb24:
        case OutputLayout::Yuy2: return false;
    }
    return false;
}

// Where an output pixel's colour channels lie, its bytes read as one
// little-endian number; none for the copy, which holds no RGB.
struct ChannelMasks {
    std::uint32_t red, green, blue;
};
constexpr ChannelMasks ChannelsOf(OutputLayout output) {
    switch (output) {
        case OutputLayout::Rgb24: return {0xFF0000, 0x00FF00, 0x0000FF};
        case OutputLayout::Rgb555: return {0x7C00, 0x03E0, 0x001F};
        case OutputLayout::Rgb565: return {0xF800, 0x07E0, 0x001F};
        case OutputLayout::Yuy2: return {0, 0, 0};
    }
    return {0, 0, 0};
}

// The input layout a header's biCompression names, or null.
constexpr const InputFormat* InputFormatOf(std::uint32_t compression) {
    for (const InputFormat& format : InputFormats)
        if (format.fourcc == compression) return &format;
    return nullptr;
}

}  // namespace zodazi
