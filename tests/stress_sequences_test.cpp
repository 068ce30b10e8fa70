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

// Four random sizes for each conversion the quirk's state lets the driver
// choose, in both orientations for the copy: widths even, I420 heights even,
// few of them multiples of a SIMD step.
std::vector<Case> MakeCases(std::mt19937& random, bool quirk) {
    std::vector<Case> cases;
    for (const zodazi::Conversion& conversion : zodazi::Conversions) {
        if (conversion.quirk != zodazi::Quirk::Any && (conversion.quirk == zodazi::Quirk::Set) != quirk) continue;
        const zodazi::InputFormat& input = zodazi::FormatOf(conversion.input);
        for (const bool bottomUp : {true, false}) {
            if (conversion.orientation != zodazi::Orientation::Either && conversion.BottomUp() != bottomUp) continue;
            for (int k = 0; k < 4; ++k) {
                const LONG width = input.chromaWidth * std::uniform_int_distribution<LONG>(1, 100)(random);
                const LONG rows =
                    input.chromaHeight * std::uniform_int_distribution<LONG>(1, 40 / input.chromaHeight)(random);
                Case c;
                c.name = std::string(conversion.name) + " " + std::to_string(width) + "x" +
                         std::to_string(bottomUp ? rows : -rows);
                c.pixels.resize(static_cast<std::size_t>(input.FrameBytes(width, rows)));
                for (std::uint8_t& byte : c.pixels) byte = static_cast<std::uint8_t>(random());
                c.source = Source(conversion.input, width, rows);
                c.destination = Header(conversion.compression, width, bottomUp ? rows : -rows, conversion.bitCount);
                c.expected.resize(conversion.FrameBytes(width, rows));
                cases.push_back(std::move(c));
            }
        }
    }
    return cases;
}

// The scalar rows' output for every case, made through the driver itself
// before any thread runs, on an instance of its own opened at the scalar
// level.
::testing::AssertionResult ComputeExpected(std::vector<Case>& cases, bool quirk) {
    const OpenInstance instance({zodazi::CpuLevel::Scalar, quirk});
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
    Worker(const std::vector<Case>& cases, bool quirk, unsigned seed, ThreadResult& result)
        : cases_(cases), quirk_(quirk), random_(seed), result_(result) {}

    void Run(Clock::time_point deadline) {
        while (result_.firstFault.empty() && Clock::now() < deadline) Round();
    }

private:
    const std::vector<Case>& cases_;
    const bool quirk_;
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
        const OpenInstance first(LibrarySettings(quirk_)), second(LibrarySettings(quirk_));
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

// Every instance of the phase is opened with the quirk in the same state.
void StressPhase(bool quirk, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Case> cases = MakeCases(random, quirk);
    ASSERT_TRUE(ComputeExpected(cases, quirk));

    std::vector<ThreadResult> results(Threads);
    std::atomic<int> waiting{Threads};
    std::atomic<Clock::rep> deadline{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            Worker worker(cases, quirk, seed + 1 + static_cast<unsigned>(t), results[static_cast<std::size_t>(t)]);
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

TEST(StressSequences, EightThreadsEveryPairAgreeWithScalar) { StressPhase(false, 0x5EC0); }

// The quirk turns the BI_BITFIELDS output into 5-5-5: its converter too must
// hold up on many threads.
TEST(StressSequences, EightThreadsUnderTheAdapterQuirk) { StressPhase(true, 0x5EC1); }

}  // namespace
}  // namespace driver_test
