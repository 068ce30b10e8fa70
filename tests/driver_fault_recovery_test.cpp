// Hosts that catch an access violation in their own memory during a
// conversion and carry on, as players and editors do around codec calls.
// Natively a fault handler jumps back to the caller, skipping the driver's
// frames the way a structured-exception unwind skips them in a library built
// without exceptions: afterwards no lock may be held and every instance must
// be in the state it had before the frame.
#include <setjmp.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/driver_test_support.h"
#include "tests/guarded_caller.h"

namespace driver_test {
namespace {

sigjmp_buf resume;

void JumpBack(int) { siglongjmp(resume, 1); }

// Catches faults for its scope, as a host's handler around a codec call.
class CaughtFaults {
public:
    CaughtFaults() {
        struct sigaction action {};
        action.sa_handler = JumpBack;
        sigemptyset(&action.sa_mask);
        sigaction(SIGSEGV, &action, &earlierSegv_);
        sigaction(SIGBUS, &action, &earlierBus_);
    }
    ~CaughtFaults() {
        sigaction(SIGSEGV, &earlierSegv_, nullptr);
        sigaction(SIGBUS, &earlierBus_, nullptr);
    }
    CaughtFaults(const CaughtFaults&) = delete;
    CaughtFaults& operator=(const CaughtFaults&) = delete;

private:
    struct sigaction earlierSegv_, earlierBus_;
};

// Sends one frame; true when the driver faulted and the fault was caught.
bool FrameFaulted(const OpenInstance& instance, BITMAPINFOHEADER* input, const void* inputBits,
                  BITMAPINFOHEADER* output, void* outputBits) {
    const CaughtFaults caught;
    if (sigsetjmp(resume, 1) != 0) return true;
    instance.Frame(input, inputBits, output, outputBits);
    return false;
}

constexpr int Width = 320, Height = 240;

// A sound I420 to RGB24 frame, the conversion that takes the process-wide
// lock, on another thread's own instance; it must finish well within
// `limit`.
bool OtherThreadConverts(std::chrono::seconds limit) {
    auto done = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> answer = done->get_future();
    std::thread([done] {
        OpenInstance instance;
        BITMAPINFOHEADER input = I420(Width, Height), output = Rgb(Width, Height, 24);
        const std::vector<std::uint8_t> source = I420Frame(Width, Height, {235});
        std::vector<std::uint8_t> pixels(OutputFrameBytes(zodazi::InputLayout::I420, output));
        done->set_value(instance.Frame(&input, source.data(), &output, pixels.data()));
    }).detach();
    if (answer.wait_for(limit) != std::future_status::ready) return false;
    return answer.get() == ICERR_OK;
}

// A source whose header says a whole frame with biSizeImage 0, in a buffer
// that holds half of it and ends at a no-access page: every converter
// faults in the caller's memory.
TEST(FaultRecovery, CaughtFaultLeavesNoLockAndNoStateBehind) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer reports the deliberate fault itself";
#endif
    struct Case {
        const char* name;
        zodazi::InputLayout layout;
        BITMAPINFOHEADER output;
    };
    const Case cases[] = {
        {"I420 to RGB24 bottom-up", zodazi::InputLayout::I420, Rgb(Width, Height, 24)},
        {"I420 to RGB24 top-down", zodazi::InputLayout::I420, Rgb(Width, -Height, 24)},
        {"I420 to RGB555", zodazi::InputLayout::I420, Rgb(Width, Height, 16)},
        {"YUY2 to RGB24", zodazi::InputLayout::Yuy2, Rgb(Width, Height, 24)},
        {"YUY2 copied", zodazi::InputLayout::Yuy2, Header(FourccYuy2, Width, -Height, 16)},
    };
    for (const Case& c : cases) {
        for (const bool active : {false, true}) {
            const std::string name = std::string(c.name) + (active ? ", active" : ", idle");
            OpenInstance instance;
            BITMAPINFOHEADER input = Source(c.layout, Width, Height);
            BITMAPINFOHEADER output = c.output;
            if (active) {
                ASSERT_EQ(instance.Begin(&input, &output), ICERR_OK) << name;
            }
            const std::size_t frameBytes = input.biSizeImage;
            input.biSizeImage = 0;
            const GuardedPixels half(frameBytes / 2, 0x80);
            std::vector<std::uint8_t> pixels(OutputFrameBytes(c.layout, output));
            ASSERT_TRUE(FrameFaulted(instance, &input, half.data(), &output, pixels.data())) << name;

            EXPECT_TRUE(OtherThreadConverts(std::chrono::seconds(10))) << name;
            if (::testing::Test::HasFailure()) {
                // The other thread still waits for the lock: nothing to join.
                std::fflush(nullptr);
                std::_Exit(1);
            }
            // The same instance converts sound frames, in the state it had.
            const std::vector<std::uint8_t> whole(frameBytes, 0x80);
            EXPECT_EQ(instance.Frame(&input, whole.data(), &output, pixels.data()), ICERR_OK) << name;
            EXPECT_EQ(instance.End(), active ? ICERR_OK : ICERR_ERROR) << name;
        }
    }
}

}  // namespace
}  // namespace driver_test
