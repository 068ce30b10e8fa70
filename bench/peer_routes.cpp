#include "bench/peer_routes.h"

#include <libyuv.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace zodazi_bench {

namespace {

// libyuv has no single call from YUY2 to 24- or 16-bit RGB: its route is to
// ARGB and on from there, a strip of rows at a time so the intermediate stays
// in the first-level cache.
constexpr int StripBytes = 32 * 1024;

typedef int (*ArgbPacker)(const std::uint8_t*, int, std::uint8_t*, int, int, int);

PeerRoute LibyuvStrips(const char* packerName, ArgbPacker packer, OutputLayout layout, Orientation orientation,
                       const BenchFrames& frames, std::uint8_t* destination) {
    const int outputPixelBytes = zodazi::PixelBytes(layout);
    const int width = frames.width;
    const int height = frames.height;
    const int stripRows = std::max(1, StripBytes / (4 * width));
    auto strip = std::make_shared<AlignedBuffer>(static_cast<std::size_t>(4) * width * stripRows);
    const bool bottomUp = orientation == Orientation::BottomUp;
    const std::uint8_t* source = frames.yuy2.data();
    const std::ptrdiff_t outputRow = static_cast<std::ptrdiff_t>(outputPixelBytes) * width;
    auto run = [=]() {
        for (int row = 0; row < height; row += stripRows) {
            const int rows = std::min(stripRows, height - row);
            libyuv::YUY2ToARGB(source + static_cast<std::ptrdiff_t>(2) * width * row, 2 * width, strip->data(),
                               4 * width, width, rows);
            // A negative height makes libyuv write the strip's rows upward.
            std::uint8_t* target = destination + outputRow * (bottomUp ? height - row - rows : row);
            packer(strip->data(), 4 * width, target, static_cast<int>(outputRow), width, bottomUp ? -rows : rows);
        }
    };
    return {std::string("libyuv YUY2ToARGB+") + packerName, std::to_string(stripRows) + "-row strips", layout,
            false, run};
}

typedef int (*I420Converter)(const std::uint8_t*, int, const std::uint8_t*, int, const std::uint8_t*, int,
                             std::uint8_t*, int, int, int);

PeerRoute LibyuvI420(const char* name, I420Converter converter, OutputLayout layout, Orientation orientation,
                     const BenchFrames& frames, std::uint8_t* destination) {
    const int outputPixelBytes = zodazi::PixelBytes(layout);
    const int width = frames.width;
    const int rows = orientation == Orientation::BottomUp ? -frames.height : frames.height;
    const BenchFrames* source = &frames;
    auto run = [=]() {
        converter(source->Luma(), width, source->Cb(), width / 2, source->Cr(), width / 2, destination,
                  outputPixelBytes * width, width, rows);
    };
    return {std::string("libyuv ") + name, "", layout, false, run};
}

struct SwsContextFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// swscale's name of an input layout, and the planes and strides of its frame.
struct SwscaleInput {
    AVPixelFormat format;
    const std::uint8_t* planes[3];
    int strides[3];
};

SwscaleInput SwscaleInputOf(InputLayout input, const BenchFrames& frames) {
    const int width = frames.width;
    switch (input) {
        case InputLayout::Yuy2: return {AV_PIX_FMT_YUYV422, {frames.yuy2.data(), nullptr, nullptr}, {2 * width, 0, 0}};
        case InputLayout::I420:
            return {AV_PIX_FMT_YUV420P, {frames.Luma(), frames.Cb(), frames.Cr()}, {width, width / 2, width / 2}};
    }
    throw std::logic_error("an input layout swscale is not given");
}

PeerRoute Swscale(AVPixelFormat outputFormat, OutputLayout layout, InputLayout input, Orientation orientation,
                  const BenchFrames& frames, std::uint8_t* destination) {
    const int width = frames.width;
    const int height = frames.height;
    const SwscaleInput source = SwscaleInputOf(input, frames);
    std::shared_ptr<SwsContext> context(sws_getContext(width, height, source.format, width, height, outputFormat,
                                                       SWS_POINT, nullptr, nullptr, nullptr),
                                        SwsContextFree());
    if (!context) throw std::runtime_error("swscale refused a conversion context");

    // Bottom-up: the last row first, and a negative stride.
    const int outputRow = zodazi::PixelBytes(layout) * width;
    const bool bottomUp = orientation == Orientation::BottomUp;
    std::uint8_t* firstRow = destination + (bottomUp ? static_cast<std::ptrdiff_t>(outputRow) * (height - 1) : 0);
    const int outputStride = bottomUp ? -outputRow : outputRow;
    auto run = [=]() {
        std::uint8_t* outputPlanes[1] = {firstRow};
        const int outputStrides[1] = {outputStride};
        sws_scale(context.get(), source.planes, source.strides, 0, height, outputPlanes, outputStrides);
    };
    return {std::string("swscale ") + av_get_pix_fmt_name(source.format) + "->" + av_get_pix_fmt_name(outputFormat),
            "", layout, false, run};
}

typedef void (*AddRoutes)(std::vector<PeerRoute>& routes, Orientation orientation, const BenchFrames& frames,
                          std::uint8_t* destination);

// Each conversion's peers, by its pair of layouts.
struct PeersOf {
    InputLayout input;
    OutputLayout output;
    AddRoutes add;
};

const PeersOf Peers[] = {
    {InputLayout::Yuy2, OutputLayout::Rgb24,
     [](std::vector<PeerRoute>& routes, Orientation orientation, const BenchFrames& frames, std::uint8_t* to) {
         routes.push_back(
             LibyuvStrips("ARGBToRGB24", libyuv::ARGBToRGB24, OutputLayout::Rgb24, orientation, frames, to));
         routes.push_back(Swscale(AV_PIX_FMT_BGR24, OutputLayout::Rgb24, InputLayout::Yuy2, orientation, frames, to));
         if (orientation != Orientation::TopDown) return;
         const int width = frames.width;
         const int height = frames.height;
         const std::uint8_t* source = frames.yuy2.data();
         routes.push_back({"libyuv YUY2ToARGB alone", "4-byte output", OutputLayout::Rgb24, true,
                           [=]() { libyuv::YUY2ToARGB(source, 2 * width, to, 4 * width, width, height); }});
     }},
    {InputLayout::Yuy2, OutputLayout::Rgb555,
     [](std::vector<PeerRoute>& routes, Orientation orientation, const BenchFrames& frames, std::uint8_t* to) {
         routes.push_back(
             LibyuvStrips("ARGBToARGB1555", libyuv::ARGBToARGB1555, OutputLayout::Rgb555, orientation, frames, to));
         routes.push_back(
             Swscale(AV_PIX_FMT_RGB555LE, OutputLayout::Rgb555, InputLayout::Yuy2, orientation, frames, to));
     }},
    {InputLayout::Yuy2, OutputLayout::Rgb565,
     [](std::vector<PeerRoute>& routes, Orientation orientation, const BenchFrames& frames, std::uint8_t* to) {
         routes.push_back(
             LibyuvStrips("ARGBToRGB565", libyuv::ARGBToRGB565, OutputLayout::Rgb565, orientation, frames, to));
         routes.push_back(
             Swscale(AV_PIX_FMT_RGB565LE, OutputLayout::Rgb565, InputLayout::Yuy2, orientation, frames, to));
     }},
    {InputLayout::Yuy2, OutputLayout::Yuy2,
     [](std::vector<PeerRoute>& routes, Orientation orientation, const BenchFrames& frames, std::uint8_t* to) {
         const int width = frames.width;
         const int height = frames.height;
         const std::uint8_t* source = frames.yuy2.data();
         routes.push_back({"libyuv CopyPlane", "", OutputLayout::Yuy2, false,
                           [=]() { libyuv::CopyPlane(source, 2 * width, to, 2 * width, 2 * width, height); }});
         routes.push_back(Swscale(AV_PIX_FMT_YUYV422, OutputLayout::Yuy2, InputLayout::Yuy2, orientation, frames, to));
     }},
    {InputLayout::I420, OutputLayout::Rgb24,
     [](std::vector<PeerRoute>& routes, Orientation orientation, const BenchFrames& frames, std::uint8_t* to) {
         routes.push_back(LibyuvI420("I420ToRGB24", libyuv::I420ToRGB24, OutputLayout::Rgb24, orientation, frames, to));
         routes.push_back(Swscale(AV_PIX_FMT_BGR24, OutputLayout::Rgb24, InputLayout::I420, orientation, frames, to));
     }},
    {InputLayout::I420, OutputLayout::Rgb555,
     [](std::vector<PeerRoute>& routes, Orientation orientation, const BenchFrames& frames, std::uint8_t* to) {
         routes.push_back(
             LibyuvI420("I420ToARGB1555", libyuv::I420ToARGB1555, OutputLayout::Rgb555, orientation, frames, to));
         routes.push_back(
             Swscale(AV_PIX_FMT_RGB555LE, OutputLayout::Rgb555, InputLayout::I420, orientation, frames, to));
     }},
};

}  // namespace

std::vector<PeerRoute> PeerRoutes(const Conversion& conversion, Orientation orientation, const BenchFrames& frames,
                                  std::uint8_t* destination) {
    std::vector<PeerRoute> routes;
    for (const PeersOf& peers : Peers)
        if (peers.input == conversion.input && peers.output == conversion.output)
            peers.add(routes, orientation, frames, destination);
    if (routes.empty())
        throw std::runtime_error(std::string("no peer route for ") + conversion.name +
                                 ": give it its peers in bench/peer_routes.cpp");
    return routes;
}

std::size_t RouteFrameBytes(const PeerRoute& route, int width, int height) {
    return route.reference ? BgraFrameBytes(width, height) : OutputFrameBytes(route.layout, width, height);
}

}  // namespace zodazi_bench
