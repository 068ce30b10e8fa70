// make bench: our conversions against libyuv, swscale and the copies whose
// fastest is their limit, on the same frames in the same run, then the same
// through several threads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/bench_frames.h"
#include "bench/cache_size.h"
#include "bench/bench_item.h"
#include "bench/bench_options.h"
#include "bench/conversions.h"
#include "bench/driver_session.h"
#include "bench/limit_copies.h"
#include "bench/line_offsets.h"
#include "bench/output_check.h"
#include "bench/peer_routes.h"
#include "bench/report.h"
#include "bench/round_robin.h"
#include "bench/thread_scaling.h"
#include "kernels/kernel_table.h"

namespace zodazi_bench {

namespace {

// One set of the buffers the routes of one size convert between: routes
// run one at a time, so they all share it.
struct SizeBuffers {
    // The destination takes the widest output at 4 bytes a pixel. The copy source needs only half
    // the largest traffic, since a limit copy reads one half and writes the other. With an input
    // of at most 2·w·h bytes and an output of at most 4·w·h, that half is at most 3·w·h, so it
    // also fits the destination.
    explicit SizeBuffers(const FrameSize& size)
        : frames(size.width, size.height),
          destination(BgraFrameBytes(size.width, size.height)),
          copySource(TrafficRange(size).second / 2) {}

    // Bytes read plus written by one call of the conversion that moves the
    // least, and of the one that moves the most.
    static std::pair<std::size_t, std::size_t> TrafficRange(const FrameSize& size) {
        // Starting from the largest and the smallest possible value lets the first conversion set
        // both ends of the range.
        std::pair<std::size_t, std::size_t> range(SIZE_MAX, 0);
        for (const Conversion& conversion : Conversions()) {
            const std::size_t bytes = InputFrameBytes(conversion.input, size.width, size.height) +
                                      OutputFrameBytes(conversion.output, size.width, size.height);
            range = {std::min(range.first, bytes), std::max(range.second, bytes)};
        }
        return range;
    }

    // Bytes one set holds: both source frames, the destination and the copy source, without the
    // slack and rounding AlignedBuffer adds. It has to follow the members below, because
    // BufferSetsFor divides the memory bound by it.
    static std::size_t Footprint(const FrameSize& size) {
        std::size_t sources = 0;
        for (const zodazi::InputFormat& input : zodazi::InputFormats)
            sources += InputFrameBytes(input.layout, size.width, size.height);
        return sources + BgraFrameBytes(size.width, size.height) + TrafficRange(size).second / 2;
    }

    BenchFrames frames;
    AlignedBuffer destination;
    AlignedBuffer copySource;
};

// A frame size whose calls each move half the last-level cache or more
// cannot be timed from cache as a client would see it: the calls between two
// uses of one buffer set then move at least this many times the cache, so
// that every call finds its frames in memory. The sets stay within a bound
// of memory.
constexpr double ColdCacheMultiple = 3.0;
// 1.5 GiB for all the sets of one frame size together.
constexpr std::size_t ColdMemoryBound = std::size_t(1536) << 20;

// How many buffer sets the calls of one size rotate through, judged by the conversion that moves
// the least, as it is the one most likely to stay in cache. With a 32 MiB cache and a least
// traffic of 8 MB, twice the traffic is below the cache and one set is enough. With 20 MB, three
// caches are about 100.7 MB, or 5.03 calls, which rounds up to 6, and wanted is 7.
int BufferSetsFor(const FrameSize& size, std::size_t cacheBytes) {
    const double smallest = static_cast<double>(SizeBuffers::TrafficRange(size).first);
    if (2 * smallest < static_cast<double>(cacheBytes)) return 1;
    // The added one is the set in use itself: with n sets, n - 1 other calls run before a set
    // comes round again.
    const int wanted = 1 + static_cast<int>(std::ceil(ColdCacheMultiple * static_cast<double>(cacheBytes) / smallest));
    const int affordable = static_cast<int>(ColdMemoryBound / SizeBuffers::Footprint(size));
    // Two is the floor even where the memory bound affords fewer, since a single set would be
    // reused by every call.
    return std::max(2, std::min(wanted, affordable));
}

// The runs capture raw pointers into these buffers, so the sets must outlive every call of a run.
// Holding each set by pointer keeps its address fixed while the vector grows.
typedef std::vector<std::unique_ptr<SizeBuffers>> BufferSets;

// Adds two items for each CPU level, the converter called directly and the same conversion through
// DriverProc, then the direct converter once more for each offset off a line. Needs at least one
// set, as the frame size is read from the first.
void AddOurs(const Conversion& conversion, Orientation orientation, const BufferSets& sets,
             std::vector<BenchItem>& items) {
    const int width = sets.front()->frames.width;
    const int height = sets.front()->frames.height;
    const std::int32_t sourceSize = static_cast<std::int32_t>(InputFrameBytes(conversion.input, width, height));
    const double bytes = static_cast<double>(sourceSize + OutputFrameBytes(conversion.output, width, height));
    const zodazi::FrameConverter converter = ConverterFor(conversion, orientation);
    // Counting upwards relies on the CpuLevel values being consecutive from 0, with each level up
    // to the detected one able to run here.
    for (int level = 0; level <= static_cast<int>(zodazi::DetectedCpuLevel()); ++level) {
        const zodazi::CpuLevel cpuLevel = static_cast<zodazi::CpuLevel>(level);
        const zodazi::KernelTable* kernels = &zodazi::SelectKernels(cpuLevel);
        // One open driver instance serves all the sets of this level. It is shared because
        // std::function needs a callable it can copy; the last run to be destroyed closes the
        // instance.
        auto session = std::make_shared<DriverSession>(conversion, orientation, width, height, cpuLevel);
        std::vector<std::function<void()>> converterRuns, driverRuns;
        for (const auto& set : sets) {
            const std::uint8_t* source = set->frames.Of(conversion.input).data();
            std::uint8_t* destination = set->destination.data();
            // Captured by value, because the locals are gone by the time the run is called.
            converterRuns.push_back([=]() { converter(*kernels, source, destination, sourceSize, width, height); });
            driverRuns.push_back([=]() { session->Frame(source, destination); });
        }
        items.emplace_back(RouteKind::Converter, &conversion, orientation, cpuLevel, "", bytes,
                           std::move(converterRuns));
        items.emplace_back(RouteKind::Driver, &conversion, orientation, cpuLevel, "", bytes, std::move(driverRuns));
    }
    // The level the driver uses again on frames where hosts put them, off
    // a line, beside the aligned figure.
    const zodazi::CpuLevel used = zodazi::DetectedCpuLevel();
    const zodazi::KernelTable* kernels = &zodazi::SelectKernels(used);
    for (const int offset : LineOffsets) {
        // Offset 0 is what the loop above has already added for this level.
        if (offset == 0) continue;
        std::vector<std::function<void()>> runs;
        for (const auto& set : sets) {
            // Source and destination move by the same offset, and AlignedBuffer's slack keeps the
            // shifted frame inside its storage.
            const std::uint8_t* source = set->frames.Of(conversion.input).data() + offset;
            std::uint8_t* destination = set->destination.data() + offset;
            runs.push_back([=]() { converter(*kernels, source, destination, sourceSize, width, height); });
        }
        items.emplace_back(RouteKind::Converter, &conversion, orientation, used, "", bytes, std::move(runs));
        // The constructor leaves the offset at 0, so it is set on the item just added.
        items.back().lineOffset = offset;
    }
}

// PeerRoutes gives the same routes in the same order for every set.
void AddPeers(const Conversion& conversion, Orientation orientation, const BufferSets& sets,
              std::vector<BenchItem>& items) {
    const int width = sets.front()->frames.width;
    const int height = sets.front()->frames.height;
    const double sourceBytes = static_cast<double>(InputFrameBytes(conversion.input, width, height));
    std::vector<std::vector<PeerRoute>> routesBySet;
    for (const auto& set : sets)
        routesBySet.push_back(PeerRoutes(conversion, orientation, set->frames, set->destination.data()));
    // Index i names the same route in each set, so the runs gathered here differ only in the
    // buffers they use.
    for (std::size_t i = 0; i < routesBySet.front().size(); ++i) {
        const PeerRoute& route = routesBySet.front()[i];
        const double bytes = sourceBytes + static_cast<double>(RouteFrameBytes(route, width, height));
        const std::string label = route.detail.empty() ? route.name : route.name + " (" + route.detail + ")";
        std::vector<std::function<void()>> runs;
        // Only the run is moved out of each route; its name, detail and reference flag stay
        // readable through `route`.
        for (auto& routes : routesBySet) runs.push_back(std::move(routes[i].run));
        items.emplace_back(route.reference ? RouteKind::Reference : RouteKind::Peer, &conversion, orientation,
                           zodazi::CpuLevel::Scalar, label, bytes, std::move(runs));
    }
}

// The limit of each conversion: the fastest copy one core makes of half its
// traffic, the same bytes read and written with nothing computed. memcpy,
// the string move and the streamed copy are timed, and the fastest counts.
void AddLimitCopies(const BufferSets& sets, std::vector<BenchItem>& items) {
    // Traffics already covered. Comparing doubles for equality is exact here, since they hold
    // whole byte counts far below 2^53.
    std::vector<double> seen;
    const int width = sets.front()->frames.width;
    const int height = sets.front()->frames.height;
    for (const Conversion& conversion : Conversions()) {
        const double bytes = static_cast<double>(InputFrameBytes(conversion.input, width, height) +
                                                 OutputFrameBytes(conversion.output, width, height));
        if (std::find(seen.begin(), seen.end(), bytes) != seen.end()) continue;
        seen.push_back(bytes);
        // Copying half the traffic reads that half and writes it again, which makes up the whole.
        // The YUY2 copy at 640x480 reads 614400 bytes and writes 614400, so its limit copies
        // 614400 bytes and the item still counts 1228800.
        const std::size_t half = static_cast<std::size_t>(bytes / 2);
        const std::string megabytes = Fixed(static_cast<double>(half) / 1e6, 2) + " MB";
        std::vector<std::function<void()>> memcpyRuns, stringMoveRuns, streamedRuns;
        for (const auto& set : sets) {
            const std::uint8_t* source = set->copySource.data();
            std::uint8_t* destination = set->destination.data();
            memcpyRuns.push_back([=]() { std::memcpy(destination, source, half); });
            stringMoveRuns.push_back([=]() { StringMoveCopy(source, destination, half); });
            streamedRuns.push_back([=]() { StreamedCopy(source, destination, half); });
        }
        // Empties the vector it is given, so each list of runs can be added once.
        const auto add = [&](const char* name, std::vector<std::function<void()>>& runs) {
            items.emplace_back(RouteKind::LimitCopy, nullptr, Orientation::TopDown, zodazi::CpuLevel::Scalar,
                               name + (" " + megabytes), bytes, std::move(runs));
        };
        add("memcpy", memcpyRuns);
        add("string move", stringMoveRuns);
        add("streamed copy", streamedRuns);
    }
}

// Builds the sets first, because adding routes takes pointers into them, then gathers every item
// of the size and times them all in one round robin, so that routes to be compared share the same
// stretch of time.
SizeResult TimeSize(const FrameSize& size, const BenchOptions& options, std::size_t cacheBytes) {
    BufferSets sets;
    const int setCount = BufferSetsFor(size, cacheBytes);
    for (int i = 0; i < setCount; ++i) sets.push_back(std::make_unique<SizeBuffers>(size));
    std::vector<BenchItem> items;
    for (const Conversion& conversion : Conversions())
        for (const Orientation orientation : OrientationsOf(conversion)) {
            AddOurs(conversion, orientation, sets, items);
            AddPeers(conversion, orientation, sets, items);
        }
    AddLimitCopies(sets, items);
    TimeRoundRobin(items, options.repetitions, options.sampleSeconds);
    for (BenchItem& item : items) {
        // The items are returned but the sets end with this function. Dropping the runs here
        // removes the pointers into them and closes the driver sessions; the figures in the items
        // remain.
        item.runs.clear();
    }
    const double footprint = static_cast<double>(SizeBuffers::Footprint(size)) * setCount;
    return {size, setCount, footprint, std::move(items)};
}

// Where the failure message sends the reader: the details file, or "above" when the tables went to
// the same terminal.
std::string DetailsName(const BenchOptions& options) {
    return options.detailsPath.empty() ? "above" : options.detailsPath;
}

// Checks the outputs, times each size, then the threads, and reports. The result is the process's
// exit code: 1 when the output check failed, even if all timings were made.
int Run(const BenchOptions& options) {
    const zodazi::CpuLevel best = zodazi::DetectedCpuLevel();
    const std::size_t cacheBytes = LastLevelCacheBytes();
    std::cout << "zodazi bench: levels up to " << LevelName(best) << ", " << std::thread::hardware_concurrency()
              << " hardware threads, last-level cache " << Fixed(static_cast<double>(cacheBytes) / (1 << 20), 0)
              << " MiB;\nsingle-threaded unless said otherwise\n\n";
    // Opened before anything is measured, so a path that cannot be written ends the run before the
    // long part.
    std::ofstream detailsFile;
    if (!options.detailsPath.empty()) {
        detailsFile.open(options.detailsPath);
        if (!detailsFile) throw std::runtime_error("cannot write " + options.detailsPath);
    }
    std::ostream& details = detailsFile.is_open() ? detailsFile : std::cout;
    const bool outputsAgree = CheckOutputs(options.sizes, details);
    std::cout << (outputsAgree ? "Output check passed.\n" : "OUTPUT CHECK FAILED: see " + DetailsName(options) + ".\n");
    // A failed check stops the run only here; without checkOnly the timings go ahead and the
    // failure is repeated at the end.
    if (options.checkOnly) return outputsAgree ? 0 : 1;
    std::vector<SizeResult> results;
    for (const FrameSize& size : options.sizes) {
        std::cerr << "timing " << SizeName(size) << "...\n";
        results.push_back(TimeSize(size, options, cacheBytes));
        // Printed after each size, so the tables of finished sizes are out before the next one is
        // timed.
        PrintItems(results.back(), details);
    }
    std::ofstream reference;
    if (!options.referencePath.empty()) {
        reference.open(options.referencePath);
        if (!reference) throw std::runtime_error("cannot write " + options.referencePath);
    }
    // A null pointer tells PrintSummary that no reference file was asked for.
    PrintSummary(results, details, reference.is_open() ? &reference : nullptr);

    std::cerr << "timing threads...\n";
    RunThreadScaling(options, details);
    // Without a details file the full tables are already on the standard output, and the brief
    // summary is left out.
    if (detailsFile.is_open()) PrintBrief(results, std::cout);
    if (!outputsAgree) std::cout << "\nOUTPUT CHECK FAILED: the timings may not compare like with like.\n";
    return outputsAgree ? 0 : 1;
}

}  // namespace

}  // namespace zodazi_bench

// Exits with 2 for arguments or environment values that cannot be used, 1 for a failed output
// check or an exception, and 0 otherwise.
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
