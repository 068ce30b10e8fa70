// Converters running on eight threads at once, each thread on a frame size of
// its own, must give what they give one after the other. The I420 to RGB24
// kernel keeps its working state process-wide and relies on the conversion
// lock; the others keep theirs per call and take no lock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/kernel_catalogue.h"
#include "tests/yuv_reference.h"

namespace kernel_test {
namespace {

constexpr int Threads = 8;
constexpr int Rounds = 1500;

struct FrameSize {
    int width, height;
};

// Different sizes, so that a call that picks up another's sizes or positions
// writes visibly wrong rows; heights even for I420.
const FrameSize Sizes[Threads] = {{16, 2}, {64, 8}, {120, 6}, {200, 10}, {320, 16}, {48, 34}, {96, 4}, {640, 12}};

struct Job {
    Converter converter;
    FrameSize size;
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> expected;
    int wrongRounds = 0;
};

void ConvertOnEightThreads(Input input, const Kernel& kernel) {
    std::vector<Job> jobs;
    std::mt19937 random(0x7A0D);
    std::vector<Converter> orientations;
    for (const Converter& converter : ConvertersOf(input)) {
        if (converter.kernel == kernel) orientations.push_back(converter);
    }
    for (int t = 0; t < Threads; ++t) {
        Job job{orientations[t % orientations.size()], Sizes[t], {}, {}};
        const std::size_t pixels = static_cast<std::size_t>(job.size.width) * job.size.height;
        job.source.resize(zodazi::FormatOf(input).FrameBytes(job.size.width, job.size.height));
        for (std::uint8_t& byte : job.source) byte = static_cast<std::uint8_t>(random());
        job.expected.resize(pixels * reference::PixelBytes(job.converter.output));
        ConvertAt(job.converter, zodazi::DetectedCpuLevel(), job.source.data(), job.expected.data(),
                  static_cast<std::int32_t>(job.source.size()), job.size.width, job.size.height);
        jobs.push_back(std::move(job));
    }

    std::atomic<int> waiting{Threads};
    std::vector<std::thread> threads;
    for (Job& job : jobs) {
        threads.emplace_back([&job, &waiting] {
            std::vector<std::uint8_t> output(job.expected.size());
            // All threads start converting together.
            waiting.fetch_sub(1);
            while (waiting.load() > 0) std::this_thread::yield();
            for (int round = 0; round < Rounds; ++round) {
                std::memset(output.data(), round, output.size());
                ConvertAt(job.converter, zodazi::DetectedCpuLevel(), job.source.data(), output.data(),
                          static_cast<std::int32_t>(job.source.size()), job.size.width, job.size.height);
                if (output != job.expected) ++job.wrongRounds;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const Job& job : jobs) {
        EXPECT_EQ(job.wrongRounds, 0) << job.converter.name << " " << job.size.width << "x" << job.size.height;
    }
}

class KernelThreads : public ::testing::TestWithParam<Kernel> {};

TEST_P(KernelThreads, EightThreadsGiveWhatOneDoes) { ConvertOnEightThreads(GetParam().key.input, GetParam()); }

// Every pixel kernel of the table, the one under the conversion lock among
// them.
INSTANTIATE_TEST_SUITE_P(Table, KernelThreads, ::testing::ValuesIn(OfEveryInput(PixelKernelsOf)), [](const auto& info) {
    return std::string(zodazi::NameOf(info.param.key.input)) + "_" + zodazi::NameOf(info.param.key.output);
});

}  // namespace
}  // namespace kernel_test
