// make bench: our conversions against libyuv, swscale and memcpy, on the
// same frames in the same run, then the same through several threads.
#include <algorithm>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_frames.h"
#include "bench/bench_item.h"
#include "bench/bench_options.h"
#include "bench/conversions.h"
#include "bench/driver_session.h"
#include "bench/output_check.h"
#include "bench/peer_routes.h"
#include "bench/report.h"
#include "bench/round_robin.h"
#include "bench/thread_scaling.h"
#include "kernels/cpu_features.h"

namespace zodazi_bench {

namespace {

// The buffers every route of one size shares: routes run one at a time.
struct SizeBuffers {
    explicit SizeBuffers(const FrameSize& size)
        : frames(size.width, size.height),
          destination(OutputFrameBytes(OutputLayout::Bgra32, size.width, size.height)),
          copySource(OutputFrameBytes(OutputLayout::Bgra32, size.width, size.height)) {}

    BenchFrames frames;
    AlignedBuffer destination;
    AlignedBuffer copySource;
};

void AddOurs(const Conversion& conversion, Orientation orientation, SizeBuffers& buffers,
             std::vector<BenchItem>& items) {
    const int width = buffers.frames.width;
    const int height = buffers.frames.height;
    const std::uint8_t* source =
        conversion.input == InputLayout::Yuy2 ? buffers.frames.yuy2.data() : buffers.frames.i420.data();
    std::uint8_t* destination = buffers.destination.data();
    const std::int32_t sourceSize = static_cast<std::int32_t>(InputFrameBytes(conversion.input, width, height));
    const double bytes = static_cast<double>(sourceSize + OutputFrameBytes(conversion.output, width, height));
    const zodazi::FrameConverter converter = ConverterFor(conversion, orientation);
    const int best = conversion.hasVariants ? static_cast<int>(zodazi::DetectCpuLevel()) : 0;
    for (int level = 0; level <= best; ++level) {
        const zodazi::CpuLevel cpuLevel = static_cast<zodazi::CpuLevel>(level);
        auto choose = [cpuLevel]() { zodazi::ForceKernelLevel(cpuLevel); };
        items.emplace_back(RouteKind::Converter, &conversion, orientation, cpuLevel, "", bytes, choose,
                           [=]() { converter(source, destination, sourceSize, width, height); });
        auto session = std::make_shared<DriverSession>(conversion, orientation, width, height);
        items.emplace_back(RouteKind::Driver, &conversion, orientation, cpuLevel, "", bytes, choose,
                           [=]() { session->Frame(source, destination); });
    }
}

void AddPeers(const Conversion& conversion, Orientation orientation, SizeBuffers& buffers,
              std::vector<BenchItem>& items) {
    const int width = buffers.frames.width;
    const int height = buffers.frames.height;
    const double sourceBytes = static_cast<double>(InputFrameBytes(conversion.input, width, height));
    for (PeerRoute& route : PeerRoutes(conversion, orientation, buffers.frames, buffers.destination.data())) {
        const double bytes = sourceBytes + static_cast<double>(OutputFrameBytes(route.layout, width, height));
        const std::string label = route.detail.empty() ? route.name : route.name + " (" + route.detail + ")";
        items.emplace_back(route.reference ? RouteKind::Reference : RouteKind::Peer, &conversion, orientation,
                           zodazi::CpuLevel::Scalar, label, bytes, nullptr, std::move(route.run));
    }
}

// memcpy of half the traffic of each conversion: the same bytes read and
// written, with nothing computed.
void AddMemoryBounds(SizeBuffers& buffers, std::vector<BenchItem>& items) {
    std::vector<double> seen;
    const int width = buffers.frames.width;
    const int height = buffers.frames.height;
    for (const Conversion& conversion : Conversions()) {
        const double bytes = static_cast<double>(InputFrameBytes(conversion.input, width, height) +
                                                 OutputFrameBytes(conversion.output, width, height));
        if (std::find(seen.begin(), seen.end(), bytes) != seen.end()) continue;
        seen.push_back(bytes);
        const std::size_t half = static_cast<std::size_t>(bytes / 2);
        const std::uint8_t* source = buffers.copySource.data();
        std::uint8_t* destination = buffers.destination.data();
        items.emplace_back(RouteKind::MemoryBound, nullptr, Orientation::TopDown, zodazi::CpuLevel::Scalar,
                           "memcpy " + Fixed(static_cast<double>(half) / 1e6, 2) + " MB", bytes, nullptr,
                           [=]() { std::memcpy(destination, source, half); });
    }
}

SizeResult TimeSize(const FrameSize& size, const BenchOptions& options) {
    SizeBuffers buffers(size);
    std::vector<BenchItem> items;
    for (const Conversion& conversion : Conversions())
        for (const Orientation orientation : OrientationsOf(conversion)) {
            AddOurs(conversion, orientation, buffers, items);
            AddPeers(conversion, orientation, buffers, items);
        }
    AddMemoryBounds(buffers, items);
    TimeRoundRobin(items, options.repetitions, options.sampleSeconds);
    for (BenchItem& item : items) {
        item.prepare = nullptr;
        item.run = nullptr;
    }
    return {size, std::move(items)};
}

int Run(const BenchOptions& options) {
    const zodazi::CpuLevel best = zodazi::DetectCpuLevel();
    std::cout << "zodazi bench: variants up to " << LevelName(best) << ", " << std::thread::hardware_concurrency()
              << " hardware threads; single-threaded unless said otherwise\n\n";
    const bool outputsAgree = CheckOutputs(options.sizes, std::cout);
    std::cout << (outputsAgree ? "Output check passed.\n" : "OUTPUT CHECK FAILED: see above.\n");
    if (options.checkOnly) return outputsAgree ? 0 : 1;

    std::vector<SizeResult> results;
    for (const FrameSize& size : options.sizes) {
        std::cerr << "timing " << SizeName(size) << "...\n";
        results.push_back(TimeSize(size, options));
        PrintItems(results.back(), std::cout);
    }
    PrintSummary(results, std::cout);

    zodazi::ForceKernelLevel(best);
    std::cerr << "timing threads...\n";
    RunThreadScaling(options, std::cout);
    if (!outputsAgree) std::cout << "\nOUTPUT CHECK FAILED: the timings above may not compare like with like.\n";
    return outputsAgree ? 0 : 1;
}

}  // namespace

}  // namespace zodazi_bench

int main(int argc, char** argv) {
    zodazi_bench::BenchOptions options;
    std::string error;
    if (!zodazi_bench::ReadBenchOptions(argc, argv, options, error)) {
        std::cerr << "zodazi_bench: " << error << "\n";
        return 2;
    }
    try {
        return zodazi_bench::Run(options);
    } catch (const std::exception& failure) {
        std::cerr << "zodazi_bench: " << failure.what() << "\n";
        return 1;
    }
}
