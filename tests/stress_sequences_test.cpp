// Eight threads, each with instances of its own, run whole decompression
// sequences through DriverProc for a bounded time: every format pair, both
// orientations, random sizes, plain and EX messages, explicit begins and
// frames that begin themselves, two sequences interleaved per thread. Every
// frame must equal what the scalar rows made of it before the threads began,
// and nothing may be written past the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kernels/kernel_table.h"
#include "tests/driver_test_support.h"

namespace driver_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int Threads = 8;
constexpr auto PhaseTime = std::chrono::milliseconds(1000);
constexpr std::uint8_t Canary = 0xC5;
constexpr std::size_t TailBytes = 64;

struct Pair {
    const char* name;
    DWORD input;
    DWORD compression;
    WORD bitCount;
};

// The six pairs the driver converts; under the adapter quirk the BI_BITFIELDS
// one is the seventh converter choice.
const Pair Pairs[] = {
    {"YUY2 to RGB24", FourccYuy2, BI_RGB, 24},
    {"YUY2 to RGB555", FourccYuy2, BI_RGB, 16},
    {"YUY2 to 16-bit BI_BITFIELDS", FourccYuy2, BI_BITFIELDS, 16},
    {"YUY2 copy", FourccYuy2, FourccYuy2, 16},
    {"I420 to RGB24", FourccI420, BI_RGB, 24},
    {"I420 to RGB555", FourccI420, BI_RGB, 16},
};

struct Case {
    std::string name;
    BITMAPINFOHEADER source;
    BITMAPINFOHEADER destination;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> expected;
};

LRESULT Begin(const OpenInstance& instance, const Case& c, BITMAPINFOHEADER& destination, bool ex) {
    if (!ex) return instance.Begin(&c.source, &destination);
    ICDECOMPRESSEX record = ExRecord(const_cast<BITMAPINFOHEADER*>(&c.source), c.pixels.data(), &destination, nullptr);
    return instance.Send(ICM_DECOMPRESSEX_BEGIN, Arg(&record), sizeof(record));
}

LRESULT Frame(const OpenInstance& instance, const Case& c, BITMAPINFOHEADER& destination, std::uint8_t* output,
              bool ex) {
    if (!ex) return instance.Frame(&c.source, c.pixels.data(), &destination, output);
    ICDECOMPRESSEX record = ExRecord(const_cast<BITMAPINFOHEADER*>(&c.source), c.pixels.data(), &destination, output);
    return instance.Send(ICM_DECOMPRESSEX, Arg(&record), sizeof(record));
}

// Four random sizes for each pair and orientation: YUY2 widths even, I420
// widths and heights even, few of them multiples of a SIMD step.
std::vector<Case> MakeCases(std::mt19937& random) {
    std::vector<Case> cases;
    for (const Pair& pair : Pairs) {
        const bool i420 = pair.input == FourccI420;
        for (const bool bottomUp : {true, false}) {
            for (int k = 0; k < 4; ++k) {
                const LONG width = 2 * std::uniform_int_distribution<LONG>(1, 100)(random);
                const LONG rows = i420 ? 2 * std::uniform_int_distribution<LONG>(1, 20)(random)
                                       : std::uniform_int_distribution<LONG>(1, 40)(random);
                const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
                Case c;
                c.name = std::string(pair.name) + " " + std::to_string(width) + "x" +
                         std::to_string(bottomUp ? rows : -rows);
                c.pixels.resize(i420 ? pixels * 3 / 2 : 2 * pixels);
                for (std::uint8_t& byte : c.pixels) byte = static_cast<std::uint8_t>(random());
                c.source = i420 ? I420(width, rows) : Yuy2(width, rows);
                c.destination = Header(pair.compression, width, bottomUp ? rows : -rows, pair.bitCount);
                // Bitmap rows: padded to a multiple of 4 bytes.
                c.expected.resize(static_cast<std::size_t>(rows) * ((width * pair.bitCount / 8 + 3) / 4 * 4));
                cases.push_back(std::move(c));
            }
        }
    }
    return cases;
}

// The scalar rows' output for every case, made through the driver itself
// before any thread runs, on an instance of its own set to the scalar level.
::testing::AssertionResult ComputeExpected(std::vector<Case>& cases) {
    const OpenInstance instance;
    if (instance.id() != 0) instance->kernelLevel = zodazi::CpuLevel::Scalar;
    bool converted = instance.id() != 0;
    for (Case& c : cases) {
        BITMAPINFOHEADER destination = c.destination;
        converted = converted && Begin(instance, c, destination, false) == ICERR_OK &&
                    Frame(instance, c, destination, c.expected.data(), false) == ICERR_OK &&
                    instance.End() == ICERR_OK;
    }
    if (!converted) return ::testing::AssertionFailure() << "the scalar run did not convert every case";
    return ::testing::AssertionSuccess();
}

struct ThreadResult {
    long frames = 0;
    std::string firstFault;
};

class Worker {
public:
    Worker(const std::vector<Case>& cases, unsigned seed, ThreadResult& result)
        : cases_(cases), random_(seed), result_(result) {}

    void Run(Clock::time_point deadline) {
        while (result_.firstFault.empty() && Clock::now() < deadline) Round();
    }

private:
    const std::vector<Case>& cases_;
    std::mt19937 random_;
    ThreadResult& result_;
    std::vector<std::uint8_t> output_;

    const Case& Pick() { return cases_[std::uniform_int_distribution<std::size_t>(0, cases_.size() - 1)(random_)]; }
    bool Coin() { return random_() & 1; }

    bool Fault(const std::string& what, const Case& c) {
        if (result_.firstFault.empty()) result_.firstFault = what + " (" + c.name + ")";
        return false;
    }

    bool Expect(LRESULT answer, LRESULT expected, const char* what, const Case& c) {
        return answer == expected || Fault(std::string(what) + " answered " + std::to_string(answer), c);
    }

    bool ConvertAndCheck(const OpenInstance& instance, const Case& c, BITMAPINFOHEADER& destination) {
        output_.assign(c.expected.size() + TailBytes, Canary);
        if (!Expect(Frame(instance, c, destination, output_.data(), Coin()), ICERR_OK, "frame", c)) return false;
        ++result_.frames;
        if (!std::equal(c.expected.begin(), c.expected.end(), output_.begin())) return Fault("frame differs", c);
        for (std::size_t i = c.expected.size(); i < output_.size(); ++i)
            if (output_[i] != Canary) return Fault("written past the frame", c);
        return true;
    }

    // Two sequences interleaved on two instances, then a frame that begins
    // and ends itself on an idle one.
    void Round() {
        const OpenInstance first, second;
        if (!first.id() || !second.id()) {
            Fault("open failed", cases_.front());
            return;
        }
        const Case& a = Pick();
        const Case& b = Pick();
        BITMAPINFOHEADER aOutput = a.destination, bOutput = b.destination;
        if (!Expect(Begin(first, a, aOutput, Coin()), ICERR_OK, "begin", a) ||
            !Expect(Begin(second, b, bOutput, Coin()), ICERR_OK, "begin", b))
            return;
        const int frames = std::uniform_int_distribution<int>(1, 3)(random_);
        for (int i = 0; i < frames; ++i)
            if (!ConvertAndCheck(first, a, aOutput) || !ConvertAndCheck(second, b, bOutput)) return;
        if (!Expect(first.Send(ICM_DECOMPRESS_END), ICERR_OK, "end", a) ||
            !Expect(second.Send(ICM_DECOMPRESSEX_END), ICERR_OK, "end", b))
            return;

        const Case& c = Pick();
        BITMAPINFOHEADER cOutput = c.destination;
        if (!ConvertAndCheck(first, c, cOutput)) return;
        Expect(first.Send(ICM_DECOMPRESS_END), ICERR_ERROR, "end after a frame that began itself", c);
    }
};

// The quirk is set before any thread starts and put back after all have
// ended.
void StressPhase(std::int32_t quirk, unsigned seed) {
    const QuirkSetting setting(quirk);
    std::mt19937 random(seed);
    std::vector<Case> cases = MakeCases(random);
    ASSERT_TRUE(ComputeExpected(cases));

    std::vector<ThreadResult> results(Threads);
    std::atomic<int> waiting{Threads};
    std::atomic<Clock::rep> deadline{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            Worker worker(cases, seed + 1 + static_cast<unsigned>(t), results[static_cast<std::size_t>(t)]);
            // All threads start together; the last to arrive sets the deadline.
            if (waiting.fetch_sub(1) == 1) deadline = (Clock::now() + PhaseTime).time_since_epoch().count();
            while (deadline.load() == 0) std::this_thread::yield();
            worker.Run(Clock::time_point(Clock::duration(deadline.load())));
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < Threads; ++t) {
        const ThreadResult& result = results[static_cast<std::size_t>(t)];
        EXPECT_EQ(result.firstFault, "") << "thread " << t;
        EXPECT_GT(result.frames, 0) << "thread " << t << " converted nothing";
    }
}

TEST(StressSequences, EightThreadsEveryPairAgreeWithScalar) { StressPhase(0, 0x5EC0); }

// The quirk turns the BI_BITFIELDS output into 5-5-5: its converter too must
// hold up on many threads.
TEST(StressSequences, EightThreadsUnderTheAdapterQuirk) { StressPhase(1, 0x5EC1); }

}  // namespace
}  // namespace driver_test
