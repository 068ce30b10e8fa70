// A host that catches an access violation in its own memory during a frame
// and carries on, with real structured-exception unwinding through the
// compression manager and the driver: afterwards no lock may be held (a
// sound I420 to RGB24 frame on another thread's instance converts within
// seconds) and every instance must be in the state it had before the frame.
//   caught_fault_test <zodazi.dll>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "converters/conversion_table.h"
#include "tests/bitmap_headers.h"
#include "tests/wine/caught_call.h"
#include "tests/wine/hostile_guarded_memory.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_registration.h"

namespace winetest {
namespace {

using zodazi::FourccI420;
using zodazi::FourccYuy2;
constexpr LONG Width = 320, Height = 240;
constexpr DWORD WorkerLimitMs = 10000;

BITMAPINFOHEADER Header(DWORD compression, LONG height, WORD bitCount) {
    return driver_test::Header(compression, Width, height, bitCount);
}

std::size_t SourceBytes(DWORD layout) {
    return static_cast<std::size_t>(zodazi::InputFormatOf(layout)->FrameBytes(Width, Height));
}

struct Frame {
    HIC decoder;
    BITMAPINFOHEADER* source;
    void* sourceBits;
    BITMAPINFOHEADER* output;
    void* outputBits;
    LRESULT answer;
};

void SendFrame(void* argument) {
    Frame* frame = static_cast<Frame*>(argument);
    frame->answer =
        static_cast<LONG>(ICDecompress(frame->decoder, 0, frame->source, frame->sourceBits, frame->output,
                                       frame->outputBits));
}

// A sound I420 to RGB24 frame, the conversion that takes the process-wide
// lock, on an instance of the worker's own (opened by the main thread: the
// manager's open is not safe beside other threads).
DWORD WINAPI ConvertOnWorker(void* argument) {
    HIC decoder = static_cast<HIC>(argument);
    BITMAPINFOHEADER source = Header(FourccI420, Height, 12), output = Header(BI_RGB, Height, 24);
    std::vector<std::uint8_t> bits(SourceBytes(FourccI420), 0x80),
        pixels(driver_test::OutputFrameBytes(zodazi::InputLayout::I420, output));
    return static_cast<DWORD>(ICDecompress(decoder, 0, &source, bits.data(), &output, pixels.data()));
}

bool WorkerConverts(HIC decoder) {
    HANDLE thread = CreateThread(nullptr, 0, ConvertOnWorker, decoder, 0, nullptr);
    if (!thread) return false;
    if (WaitForSingleObject(thread, WorkerLimitMs) != WAIT_OBJECT_0) {
        ReportFailure(__FILE__, __LINE__, "a sound frame on another thread did not return within 10 s");
        // The worker waits for a lock nobody will release: nothing to join.
        Finish("caught_fault_test");
        TerminateProcess(GetCurrentProcess(), 1);
    }
    DWORD answer = 1;
    GetExitCodeThread(thread, &answer);
    CloseHandle(thread);
    return answer == ICERR_OK;
}

// Takes access to the pages from the middle of the block on; its end lies
// on a page boundary.
bool WithoutSecondHalf(const GuardedBlock& block) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::uintptr_t middle = reinterpret_cast<std::uintptr_t>(block.data()) + block.size() / 2;
    const std::uintptr_t page = system.dwPageSize;
    std::uint8_t* from = reinterpret_cast<std::uint8_t*>((middle + page - 1) / page * page);
    DWORD previous;
    return VirtualProtect(from, block.data() + block.size() - from, PAGE_NOACCESS, &previous) != 0;
}

struct Case {
    const char* name;
    DWORD layout;
    DWORD compression;
    LONG height;
    WORD bitCount;
};

// The source header says a whole frame (biSizeImage 0) or the output header
// a whole image, and its buffer holds half of it, ending at a no-access
// page: the conversion faults in the caller's memory.
void CheckCaughtFault(HIC worker, const Case& c, bool active, bool shortSource) {
    SetCase(std::string(c.name) + (active ? ", active" : ", idle") + (shortSource ? ", half a source" : ", half an output"));
    HIC decoder = ICOpen(ICTYPE_VIDEO, FourccYuy2, ICMODE_DECOMPRESS);
    WT_CHECK(decoder != nullptr);
    if (!decoder) return;
    const WORD sourceBitCount = static_cast<WORD>(zodazi::InputFormatOf(c.layout)->bitsPerPixel);
    BITMAPINFOHEADER source = Header(c.layout, Height, sourceBitCount);
    BITMAPINFOHEADER output = Header(c.compression, c.height, c.bitCount);
    if (active) WT_CHECK_EQ(ICDecompressBegin(decoder, &source, &output), ICERR_OK);
    const std::size_t sourceBytes = SourceBytes(c.layout);
    const std::size_t outputBytes = static_cast<std::size_t>(Width) * Height * c.bitCount / 8;
    const GuardedBlock sourceBits(shortSource ? sourceBytes / 2 : sourceBytes, nullptr, 0);
    const GuardedBlock outputBits(outputBytes, nullptr, 0);
    // A bottom-up frame writes its last row first: the whole second half of
    // a short output is out of reach, not just the page after its end.
    if (!shortSource) WT_CHECK(WithoutSecondHalf(outputBits));

    Frame frame = {decoder, &source, sourceBits.data(), &output, outputBits.data(), ICERR_ERROR};
    WT_CHECK_EQ(CaughtCall(SendFrame, &frame), 1);
    WT_CHECK(WorkerConverts(worker));

    // Later frames on this instance convert, in the state it had before.
    const GuardedBlock sound(sourceBytes, nullptr, 0), pixels(outputBytes, nullptr, 0);
    frame = {decoder, &source, sound.data(), &output, pixels.data(), ICERR_ERROR};
    WT_CHECK_EQ(CaughtCall(SendFrame, &frame), 0);
    WT_CHECK_EQ(frame.answer, ICERR_OK);
    WT_CHECK_EQ(ICDecompressEnd(decoder), active ? ICERR_OK : ICERR_ERROR);
    ICClose(decoder);
}

}  // namespace
}  // namespace winetest

int main(int argc, char** argv) {
    const char* program = "caught_fault_test";
    if (argc != 2) {
        std::printf("usage: %s <zodazi.dll>\n", program);
        return 2;
    }
    winetest::SetCase("registration");
    WT_CHECK(winetest::RegisterDriver(argv[1]));
    HIC worker = ICOpen(ICTYPE_VIDEO, winetest::FourccYuy2, ICMODE_DECOMPRESS);
    WT_CHECK(worker != nullptr);
    if (!worker) return winetest::Finish(program);
    const winetest::Case cases[] = {
        {"I420 to RGB24 bottom-up", winetest::FourccI420, BI_RGB, winetest::Height, 24},
        {"I420 to RGB24 top-down", winetest::FourccI420, BI_RGB, -winetest::Height, 24},
        {"I420 to RGB555", winetest::FourccI420, BI_RGB, winetest::Height, 16},
        {"YUY2 to RGB24", winetest::FourccYuy2, BI_RGB, -winetest::Height, 24},
        {"YUY2 to RGB565", winetest::FourccYuy2, BI_BITFIELDS, winetest::Height, 16},
        {"YUY2 copied", winetest::FourccYuy2, winetest::FourccYuy2, winetest::Height, 16},
    };
    for (const winetest::Case& c : cases)
        for (const bool active : {false, true})
            for (const bool shortSource : {true, false}) winetest::CheckCaughtFault(worker, c, active, shortSource);
    WT_CHECK_EQ(ICClose(worker), ICERR_OK);
    return winetest::Finish(program);
}
