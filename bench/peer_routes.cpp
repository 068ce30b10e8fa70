/*
 * Builds callable conversions out of libyuv and swscale that can be run repeatedly on one frame.
 * PeerRoutes picks them by input and output layout, and the helpers do the setup up front, leaving
 * only the conversion in each run closure. The closures keep raw pointers to the frames and the
 * destination, so both must outlive the routes, while the strip buffer and swscale context are
 * owned through shared pointers. Bottom-up output is made with a negative height for libyuv and a
 * negative stride for swscale.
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

// Source and stride, destination and stride, width, height. The int result of the libyuv call is
// not looked at.
typedef int (*ArgbPacker)(const std::uint8_t*, int, std::uint8_t*, int, int, int);

PeerRoute LibyuvStrips(const char* packerName, ArgbPacker packer, OutputLayout layout, int outputPixelBytes,
                       Orientation orientation, const BenchFrames& frames, std::uint8_t* destination) {
    const int width = frames.width;
    const int height = frames.height;
    // At width 1920 an ARGB row takes 7680 bytes, so 32768 / 7680 gives 4 rows. Above width 8192
    // the division gives 0, and the maximum keeps one row so that the loop still advances.
    const int stripRows = std::max(1, StripBytes / (4 * width));
    // Shared because std::function needs a copyable closure. Copies of a route use the same strip,
    // so they must not run at the same time.
    auto strip = std::make_shared<AlignedBuffer>(static_cast<std::size_t>(4) * width * stripRows);
    const bool bottomUp = orientation == Orientation::BottomUp;
    const std::uint8_t* source = frames.yuy2.data();
    const std::ptrdiff_t outputRow = static_cast<std::ptrdiff_t>(outputPixelBytes) * width;
    auto run = [=]() {
        for (int row = 0; row < height; row += stripRows) {
            // The last strip may be shorter: a height of 70 in strips of 4 ends with 2 rows.
            const int rows = std::min(stripRows, height - row);
            libyuv::YUY2ToARGB(source + static_cast<std::ptrdiff_t>(2) * width * row, 2 * width, strip->data(),
                               4 * width, width, rows);
            // A negative height makes libyuv write the strip's rows upward.
            std::uint8_t* target = destination + outputRow * (bottomUp ? height - row - rows : row);
            // The target is the lowest address of the strip's block, also when flipping. For
            // height 70, row 0 and 4 rows it is output row 66, and source rows 0 to 3 land on
            // output rows 69 down to 66.
            packer(strip->data(), 4 * width, target, static_cast<int>(outputRow), width, bottomUp ? -rows : rows);
        }
    };
    return {std::string("libyuv YUY2ToARGB+") + packerName, std::to_string(stripRows) + "-row strips", layout,
            false, run};
}

// Three planes, each with its stride, then the destination with its stride, width and height.
typedef int (*I420Converter)(const std::uint8_t*, int, const std::uint8_t*, int, const std::uint8_t*, int,
                             std::uint8_t*, int, int, int);

PeerRoute LibyuvI420(const char* name, I420Converter converter, OutputLayout layout, int outputPixelBytes,
                     Orientation orientation, const BenchFrames& frames, std::uint8_t* destination) {
    const int width = frames.width;
    // libyuv takes a negative height as a request to flip the image, so the destination stays at
    // the start of the buffer.
    const int rows = orientation == Orientation::BottomUp ? -frames.height : frames.height;
    // Captured as a pointer, since a reference captured by value would copy the whole BenchFrames.
    // The planes are looked up again at each run.
    const BenchFrames* source = &frames;
    auto run = [=]() {
        // Chroma rows are half as wide as luma rows, which assumes an even width.
        converter(source->Luma(), width, source->Cb(), width / 2, source->Cr(), width / 2, destination,
                  outputPixelBytes * width, width, rows);
    };
    return {std::string("libyuv ") + name, "", layout, false, run};
}

// Lets shared_ptr release the context through swscale's own function. It also runs for a null
// context, which sws_freeContext accepts.
struct SwsContextFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

PeerRoute Swscale(AVPixelFormat outputFormat, OutputLayout layout, int outputPixelBytes, InputLayout input,
                  Orientation orientation, const BenchFrames& frames, std::uint8_t* destination) {
    const int width = frames.width;
    const int height = frames.height;
    const AVPixelFormat inputFormat = input == InputLayout::Yuy2 ? AV_PIX_FMT_YUYV422 : AV_PIX_FMT_YUV420P;
    // Created once here, so that runs do not pay for the setup. Source and destination sizes are
    // equal, so nothing is scaled. Copies of the route share the context and must not run at the
    // same time.
    std::shared_ptr<SwsContext> context(sws_getContext(width, height, inputFormat, width, height, outputFormat,
                                                       SWS_POINT, nullptr, nullptr, nullptr),
                                        SwsContextFree());
    if (!context) throw std::runtime_error("swscale refused a conversion context");

    // Packed YUY2 uses a single plane with 2 bytes per pixel; the I420 branch replaces all three
    // entries. The closure copies both arrays, so they may go out of scope here.
    const std::uint8_t* planes[3] = {frames.yuy2.data(), nullptr, nullptr};
    int strides[3] = {2 * width, 0, 0};
    if (input == InputLayout::I420) {
        planes[0] = frames.Luma();
        planes[1] = frames.Cb();
        planes[2] = frames.Cr();
        strides[0] = width;
        strides[1] = strides[2] = width / 2;
    }
    // Bottom-up: the last row first, and a negative stride.
    const int outputRow = outputPixelBytes * width;
    const bool bottomUp = orientation == Orientation::BottomUp;
    // Points at the start of the last row in memory. At 1920x1080 with 3 bytes per pixel that is
    // 5760 * 1079 = 6215040 bytes in, and the negative stride then walks back to the start of the
    // buffer.
    std::uint8_t* firstRow = destination + (bottomUp ? static_cast<std::ptrdiff_t>(outputRow) * (height - 1) : 0);
    const int outputStride = bottomUp ? -outputRow : outputRow;
    auto run = [=]() {
        std::uint8_t* outputPlanes[1] = {firstRow};
        const int outputStrides[1] = {outputStride};
        sws_scale(context.get(), planes, strides, 0, height, outputPlanes, outputStrides);
    };
    return {std::string("swscale ") + (input == InputLayout::Yuy2 ? "yuyv422" : "yuv420p") + "->" +
                av_get_pix_fmt_name(outputFormat),
            "", layout, false, run};
}

}  // namespace

// Only builds the routes; nothing is converted until run is called. The destination is fixed at
// this point, so the caller must keep that buffer in place.
std::vector<PeerRoute> PeerRoutes(const Conversion& conversion, Orientation orientation, const BenchFrames& frames,
                                  std::uint8_t* destination) {
    std::vector<PeerRoute> routes;
    const InputLayout input = conversion.input;
    if (input == InputLayout::Yuy2) {
        switch (conversion.output) {
            case OutputLayout::Rgb24:
                routes.push_back(LibyuvStrips("ARGBToRGB24", libyuv::ARGBToRGB24, OutputLayout::Rgb24, 3,
                                              orientation, frames, destination));
                // BGR24 in swscale's naming, because our Rgb24 layout stores blue first. libyuv
                // calls the same byte order RGB24.
                routes.push_back(
                    Swscale(AV_PIX_FMT_BGR24, OutputLayout::Rgb24, 3, input, orientation, frames, destination));
                // Shows what the first half of the two-step route costs by itself. It writes
                // 4-byte pixels, so it is marked as a reference, and it is added for one
                // orientation only.
                if (orientation == Orientation::TopDown) {
                    const int width = frames.width;
                    const int height = frames.height;
                    const std::uint8_t* source = frames.yuy2.data();
                    routes.push_back({"libyuv YUY2ToARGB alone", "4-byte output", OutputLayout::Bgra32, true, [=]() {
                                          libyuv::YUY2ToARGB(source, 2 * width, destination, 4 * width, width,
                                                             height);
                                      }});
                }
                break;
            case OutputLayout::Rgb555:
                routes.push_back(LibyuvStrips("ARGBToARGB1555", libyuv::ARGBToARGB1555, OutputLayout::Rgb555, 2,
                                              orientation, frames, destination));
                routes.push_back(
                    Swscale(AV_PIX_FMT_RGB555LE, OutputLayout::Rgb555, 2, input, orientation, frames, destination));
                break;
            case OutputLayout::Rgb565:
                routes.push_back(LibyuvStrips("ARGBToRGB565", libyuv::ARGBToRGB565, OutputLayout::Rgb565, 2,
                                              orientation, frames, destination));
                routes.push_back(
                    Swscale(AV_PIX_FMT_RGB565LE, OutputLayout::Rgb565, 2, input, orientation, frames, destination));
                break;
            // Remaining outputs are taken as the YUY2 copy.
            default: {
                const int width = frames.width;
                const int height = frames.height;
                const std::uint8_t* source = frames.yuy2.data();
                // A YUY2 frame is copied as one plane of bytes, so the width passed is 2 * width,
                // and the row order is kept.
                routes.push_back({"libyuv CopyPlane", "", OutputLayout::Yuy2, false, [=]() {
                                      libyuv::CopyPlane(source, 2 * width, destination, 2 * width, 2 * width,
                                                        height);
                                  }});
                routes.push_back(
                    Swscale(AV_PIX_FMT_YUYV422, OutputLayout::Yuy2, 2, input, orientation, frames, destination));
                break;
            }
        }
        return routes;
    }
    // I420 has two branches: anything other than Rgb24 is handled as 5-5-5, so another I420 output
    // would need its own branch here.
    if (conversion.output == OutputLayout::Rgb24) {
        routes.push_back(LibyuvI420("I420ToRGB24", libyuv::I420ToRGB24, OutputLayout::Rgb24, 3, orientation, frames,
                                    destination));
        routes.push_back(Swscale(AV_PIX_FMT_BGR24, OutputLayout::Rgb24, 3, input, orientation, frames, destination));
    } else {
        routes.push_back(LibyuvI420("I420ToARGB1555", libyuv::I420ToARGB1555, OutputLayout::Rgb555, 2, orientation,
                                    frames, destination));
        routes.push_back(
            Swscale(AV_PIX_FMT_RGB555LE, OutputLayout::Rgb555, 2, input, orientation, frames, destination));
    }
    return routes;
}

}  // namespace zodazi_bench
