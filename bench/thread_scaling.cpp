/*
 * Measures how the frame rate of the driver grows with the number of threads converting at once.
 * RunThreadScaling builds a fresh set of workers for each conversion, thread count and repetition,
 * and AggregateFps runs them together and returns their joint rate. Each worker owns its session
 * and buffers, so the threads share just the three atomics that start and stop them. The medians
 * over the repetitions are then set against the run with one thread.
 */
#include "bench/thread_scaling.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/bench_frames.h"
#include "bench/conversions.h"
#include "bench/driver_session.h"
#include "bench/report.h"
#include "bench/round_robin.h"

namespace zodazi_bench {

namespace {

constexpr FrameSize ThreadFrame = {1920, 1080};

// What one thread converts with: its own instance, source and destination,
// so that no two threads share a cache line of frame data.
struct Worker {
    // The initializers read the size from the parameter `frames`, which hides the counter of the
    // same name. The input is copied from the shared frames so that each thread reads memory of
    // its own.
    Worker(const Conversion& conversion, const BenchFrames& frames)
        : session(conversion, Orientation::BottomUp, frames.width, frames.height, zodazi::DetectedCpuLevel()),
          source(InputFrameBytes(conversion.input, frames.width, frames.height)),
          destination(OutputFrameBytes(conversion.output, frames.width, frames.height)) {
        const AlignedBuffer& frame = frames.Of(conversion.input);
        std::copy(frame.data(), frame.data() + source.size(), source.data());
    }

    DriverSession session;
    AlignedBuffer source;
    AlignedBuffer destination;
    // Written by the worker's thread once its loop has ended and read after the join, so it needs
    // no atomic.
    long frames = 0;
};

// Frames per second over all threads while all of them convert for
// `seconds`.
double AggregateFps(std::vector<std::unique_ptr<Worker>>& workers, double seconds) {
    // Threads report in `ready` after their first frame, wait for `go`, then convert until `stop`.
    // Thread creation and the first frame thus stay outside the measured time.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (auto& worker : workers) {
        worker->frames = 0;
        // The worker's pointer is captured by value because the loop moves on while the thread
        // runs; the atomics are captured by reference and outlive the threads, which are joined
        // below.
        threads.emplace_back([&, w = worker.get()]() {
            w->session.Frame(w->source.data(), w->destination.data());
            ready.fetch_add(1);
            while (!go.load()) std::this_thread::yield();
            // Counted in a local variable, which spares a write to the worker on every frame.
            long frames = 0;
            // `stop` is looked at only between frames, so a frame under way is finished and
            // counted.
            while (!stop.load()) {
                w->session.Frame(w->source.data(), w->destination.data());
                ++frames;
            }
            w->frames = frames;
        });
    }
    while (ready.load() < static_cast<int>(workers.size())) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go.store(true);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop.store(true);
    for (std::thread& thread : threads) thread.join();
    // Taken after the joins, so the time covers the frames finished after `stop`: 1000 frames by
    // 1.004 s give 996 per second, not 1000.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    long frames = 0;
    for (const auto& worker : workers) frames += worker->frames;
    return static_cast<double>(frames) / elapsed.count();
}

std::vector<int> ThreadCounts() {
    // hardware_concurrency may return 0 when the number is unknown, which is taken as one.
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<int> counts;
    // Counts above the cores are skipped and repeated ones dropped: 8 cores give 1, 2, 4, 8, and 4
    // cores give 1, 2, 4. The 1 must stay first, as the speedup is measured against the first
    // entry.
    for (const int count : {1, 2, 4, cores})
        if (count <= cores && std::find(counts.begin(), counts.end(), count) == counts.end()) counts.push_back(count);
    return counts;
}

}  // namespace

void RunThreadScaling(const BenchOptions& options, std::ostream& out) {
    const BenchFrames frames(ThreadFrame.width, ThreadFrame.height);
    const std::vector<const Conversion*> conversions = {&ConversionNamed("YUY2 -> RGB24"),
                                                        &ConversionNamed("I420 -> RGB555"),
                                                        &ConversionNamed("I420 -> RGB24")};
    const std::vector<int> counts = ThreadCounts();

    // results[conversion][count]: aggregate fps, one value per repetition.
    std::vector<std::vector<std::vector<double>>> results(conversions.size(),
                                                          std::vector<std::vector<double>>(counts.size()));
    // Repetitions form the outer loop, so a slow spell of the machine does not fall on all samples
    // of one combination.
    for (int repetition = 0; repetition < options.threadRepetitions; ++repetition)
        for (std::size_t c = 0; c < conversions.size(); ++c)
            for (std::size_t n = 0; n < counts.size(); ++n) {
                std::vector<std::unique_ptr<Worker>> workers;
                for (int i = 0; i < counts[n]; ++i)
                    workers.push_back(std::make_unique<Worker>(*conversions[c], frames));
                results[c][n].push_back(AggregateFps(workers, options.threadSeconds));
            }

    out << "\n### Threads: one instance each through DriverProc, " << SizeName(ThreadFrame)
        << " bottom-up, fastest variant (median of " << options.threadRepetitions << ", min-max)\n\n";
    MarkdownTable table({"conversion", "threads", "aggregate fps", "min-max fps", "speedup vs 1 thread", "note"});
    for (std::size_t c = 0; c < conversions.size(); ++c) {
        // Index 0 is the run with one thread. Medians of 1900 with two threads and 1000 with one
        // give a speedup of 1.90.
        const double single = SpreadOf(results[c][0]).median;
        for (std::size_t n = 0; n < counts.size(); ++n) {
            const Spread spread = SpreadOf(results[c][n]);
            const bool shared = conversions[c]->processWideState;
            table.Add({conversions[c]->name, std::to_string(counts[n]), Fixed(spread.median, 0),
                       Fixed(spread.low, 0) + "-" + Fixed(spread.high, 0), Fixed(spread.median / single, 2),
                       shared ? "record under the lock, walk outside it" : "state per call"});
        }
    }
    table.Print(out);
}

}  // namespace zodazi_bench
