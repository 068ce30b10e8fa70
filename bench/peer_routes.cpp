/*
 * Builds the libyuv and swscale counterparts of a conversion, each as a named closure that
 * converts one whole frame when run. A table maps the pair of layouts to the library functions and
 * formats to use. Strip buffers and swscale contexts are made while the route is built, so their
 * setup stays out of the run, and they live as long as the closure. The frames and the destination
 * are held by plain pointer: both must outlive the routes.
 */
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

// Source and its stride, destination and its stride, then width and height, where a negative
// height flips the image.
typedef int (*ArgbPacker)(const std::uint8_t*, int, std::uint8_t*, int, int, int);

PeerRoute LibyuvStrips(const char* packerName, ArgbPacker packer, OutputLayout layout, Orientation orientation,
                       const BenchFrames& frames, std::uint8_t* destination) {
    const int outputPixelBytes = zodazi::PixelBytes(layout);
    const int width = frames.width;
    const int height = frames.height;
    // At width 1920 an ARGB row takes 7680 bytes, so a strip has 32768 / 7680 = 4 rows. Beyond
    // 8192 pixels the division gives 0, and the maximum keeps the loop advancing one row at a
    // time.
    const int stripRows = std::max(1, StripBytes / (4 * width));
    // Shared, because the closure may be copied: the copies use one buffer, freed with the last of
    // them. For the same reason two copies must not run at once.
    auto strip = std::make_shared<AlignedBuffer>(static_cast<std::size_t>(4) * width * stripRows);
    const bool bottomUp = orientation == Orientation::BottomUp;
    const std::uint8_t* source = frames.yuy2.data();
    const std::ptrdiff_t outputRow = static_cast<std::ptrdiff_t>(outputPixelBytes) * width;
    auto run = [=]() {
        // The last strip may be shorter: 70 rows in strips of 4 end with one of 2. Bottom-up, the
        // first strip goes to output rows 66 to 69 and the last to rows 0 and 1, each flipped
        // within itself, so source row 0 ends up in output row 69.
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

// The three planes come first, each followed by its stride, then destination, stride, width and
// height.
typedef int (*I420Converter)(const std::uint8_t*, int, const std::uint8_t*, int, const std::uint8_t*, int,
                             std::uint8_t*, int, int, int);

PeerRoute LibyuvI420(const char* name, I420Converter converter, OutputLayout layout, Orientation orientation,
                     const BenchFrames& frames, std::uint8_t* destination) {
    const int outputPixelBytes = zodazi::PixelBytes(layout);
    const int width = frames.width;
    // The whole frame goes in one call, so the sign of the height does all the flipping and the
    // destination pointer stays at the buffer's start.
    const int rows = orientation == Orientation::BottomUp ? -frames.height : frames.height;
    // The closure captures by value, and naming `frames` in it would copy the whole object; a
    // pointer keeps it to an address.
    const BenchFrames* source = &frames;
    auto run = [=]() {
        converter(source->Luma(), width, source->Cb(), width / 2, source->Cr(), width / 2, destination,
                  outputPixelBytes * width, width, rows);
    };
    return {std::string("libyuv ") + name, "", layout, false, run};
}

// A context must go back through swscale's own free function. A shared pointer runs its deleter
// even on the null of a refused context, which sws_freeContext accepts.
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
        // Packed YUY2 is a single plane of 2 bytes a pixel; the other two planes stay null with
        // stride 0.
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
    // Width and height are the same on both sides, so the frame keeps its size and only its layout
    // changes. Copies of the closure share this one context, which must not be used by two runs at
    // once.
    std::shared_ptr<SwsContext> context(sws_getContext(width, height, source.format, width, height, outputFormat,
                                                       SWS_POINT, nullptr, nullptr, nullptr),
                                        SwsContextFree());
    // Checked here so that an unsupported pair of formats stops the route from being built instead
    // of failing inside a run.
    if (!context) throw std::runtime_error("swscale refused a conversion context");

    // Bottom-up: the last row first, and a negative stride.
    const int outputRow = zodazi::PixelBytes(layout) * width;
    const bool bottomUp = orientation == Orientation::BottomUp;
    // For 640 pixels of Rgb24 and 70 rows, outputRow is 1920: writing starts at 1920 * 69 = 132480
    // and steps back 1920 a row, so the last source row lands at offset 0.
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

// Each conversion's peers, by its pair of layouts: libyuv's call (for YUY2
// the packer that follows its YUY2ToARGB, for I420 its converter; for the
// copy, CopyPlane) and swscale's output format.
struct PeersOf {
    InputLayout input;
    OutputLayout output;
    const char* libyuvName;
    // At most one of packer and i420 is set, and it decides which libyuv route is built; with both
    // null the entry is a plain copy.
    ArgbPacker packer;
    I420Converter i420;
    AVPixelFormat swscaleFormat;
    // Also time libyuv's ARGB intermediate alone, top-down: what its YUY2
    // routes cost before packing.
    bool argbAlone;
};

// swscale names 24-bit formats by byte order in memory, so its BGR24 is the blue-first layout that
// libyuv calls RGB24. The 16-bit formats are the little-endian ones, matching the low byte first
// that the output check reads.
const PeersOf Peers[] = {
    {InputLayout::Yuy2, OutputLayout::Rgb24, "ARGBToRGB24", libyuv::ARGBToRGB24, nullptr, AV_PIX_FMT_BGR24, true},
    {InputLayout::Yuy2, OutputLayout::Rgb555, "ARGBToARGB1555", libyuv::ARGBToARGB1555, nullptr, AV_PIX_FMT_RGB555LE,
     false},
    {InputLayout::Yuy2, OutputLayout::Rgb565, "ARGBToRGB565", libyuv::ARGBToRGB565, nullptr, AV_PIX_FMT_RGB565LE,
     false},
    {InputLayout::Yuy2, OutputLayout::Yuy2, "CopyPlane", nullptr, nullptr, AV_PIX_FMT_YUYV422, false},
    {InputLayout::I420, OutputLayout::Rgb24, "I420ToRGB24", nullptr, libyuv::I420ToRGB24, AV_PIX_FMT_BGR24, false},
    {InputLayout::I420, OutputLayout::Rgb555, "I420ToARGB1555", nullptr, libyuv::I420ToARGB1555, AV_PIX_FMT_RGB555LE,
     false},
};

// libyuv's route of an entry.
PeerRoute Libyuv(const PeersOf& peers, Orientation orientation, const BenchFrames& frames, std::uint8_t* to) {
    if (peers.packer) return LibyuvStrips(peers.libyuvName, peers.packer, peers.output, orientation, frames, to);
    if (peers.i420) return LibyuvI420(peers.libyuvName, peers.i420, peers.output, orientation, frames, to);
    const int width = frames.width;
    const int height = frames.height;
    const std::uint8_t* source = frames.yuy2.data();
    // CopyPlane counts its width in bytes, so a row is 2 * width: 1280 for 640 pixels.
    return {"libyuv CopyPlane", "", peers.output, false,
            [=]() { libyuv::CopyPlane(source, 2 * width, to, 2 * width, 2 * width, height); }};
}

PeerRoute ArgbAlone(const BenchFrames& frames, std::uint8_t* to) {
    const int width = frames.width;
    const int height = frames.height;
    const std::uint8_t* source = frames.yuy2.data();
    // With the reference flag set, the frame size and the pixel reader go by 4 bytes a pixel, so
    // the Rgb24 given here does not describe what is written.
    return {"libyuv YUY2ToARGB alone", "4-byte output", OutputLayout::Rgb24, true,
            [=]() { libyuv::YUY2ToARGB(source, 2 * width, to, 4 * width, width, height); }};
}

}  // namespace

// Routes come out in a fixed order, libyuv, swscale, then ARGB alone where asked for, which the
// output check relies on to fill its rows.
std::vector<PeerRoute> PeerRoutes(const Conversion& conversion, Orientation orientation, const BenchFrames& frames,
                                  std::uint8_t* destination) {
    std::vector<PeerRoute> routes;
    for (const PeersOf& peers : Peers) {
        if (peers.input != conversion.input || peers.output != conversion.output) continue;
        routes.push_back(Libyuv(peers, orientation, frames, destination));
        routes.push_back(Swscale(peers.swscaleFormat, peers.output, peers.input, orientation, frames, destination));
        // ArgbAlone has no flipped form, so it would not match a bottom-up frame.
        if (peers.argbAlone && orientation == Orientation::TopDown) routes.push_back(ArgbAlone(frames, destination));
    }
    // A conversion without an entry in Peers stops here rather than going on with nothing to
    // compare it with.
    if (routes.empty())
        throw std::runtime_error(std::string("no peer route for ") + conversion.name +
                                 ": give it its peers in bench/peer_routes.cpp");
    return routes;
}

// The reference flag is tested first, as such a route writes 4-byte pixels whatever its layout
// says.
std::size_t RouteFrameBytes(const PeerRoute& route, int width, int height) {
    return route.reference ? BgraFrameBytes(width, height) : OutputFrameBytes(route.layout, width, height);
}

}  // namespace zodazi_bench
