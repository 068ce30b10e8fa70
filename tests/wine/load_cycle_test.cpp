// Loads and frees the driver thousands of times, as long-running hosts do,
// and counts what each cycle leaves behind in the process: TLS indexes,
// handles and busy heap bytes. A plain C control driver runs the same cycles
// first, so that what the platform itself keeps per load is told apart.
//   load_cycle_test <zodazi.dll> <control.dll> <manager|loader|active|threads> [cycles]
//     manager  ICOpen and ICClose through the compression manager
//     loader   LoadLibrary, DRV_LOAD ... DRV_FREE sent to DriverProc, FreeLibrary
//     active   ICOpen, a begun sequence with one frame, ICClose without an end
//     threads  ICOpen twice, a worker thread decoding on each, both finished
//              before ICClose
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/wine/process_resources.h"
#include "tests/wine/wine_test_check.h"
#include "tests/wine/wine_test_files.h"
#include "tests/wine/wine_test_formats.h"
#include "tests/wine/wine_test_registration.h"

namespace winetest {
namespace {

constexpr DWORD Yuy2Handler = zodazi::FourccYuy2;
// The control's own handler, registered beside the driver; it refuses every
// format, so clients that open each installed decompressor in turn pass it by.
constexpr DWORD ControlHandler = mmioFOURCC('Z', 'C', 'T', 'L');

// Cycles run before measuring, so that the platform's one-time work on the
// first loads (caches, registry keys, the C runtime's buffers) is not counted.
constexpr int WarmUpCycles = 50;

// Heap the driver's run may grow by beyond the control's, over the whole
// run. Measured under Wine 8, 300 to 3000 cycles, every scenario, both arches:
// 0 B for the control and for the driver, once the probe's own first TLS
// allocation is out of the way. One 4 KB block is allowed for a lazy
// allocation of the platform's landing in the driver's run rather than the
// control's; that is 1.4 B a cycle at 3000 cycles, where the runtime's
// exception pool alone was 18,944 B a load (74,752 B on x64).
constexpr std::int64_t HeapToleranceBytes = 4096;

constexpr LONG FrameWidth = 16;
constexpr LONG FrameHeight = 16;

using DriverProcFunction = LRESULT(WINAPI*)(DWORD_PTR, HDRVR, UINT, LPARAM, LPARAM);

struct Driver {
    const char* name;
    std::string path;
    DWORD handler;
};

HIC OpenThroughManager(const Driver& driver) { return ICOpen(ICTYPE_VIDEO, driver.handler, ICMODE_DECOMPRESS); }

bool ManagerCycle(const Driver& driver) {
    HIC decoder = OpenThroughManager(driver);
    if (!decoder) return false;
    return ICClose(decoder) == ICERR_OK;
}

// The messages the compression manager sends on a load, an open, a close and
// a free, sent by hand to a library loaded by hand.
bool LoaderCycle(const Driver& driver) {
    HMODULE library = LoadLibraryA(driver.path.c_str());
    if (!library) return false;
    auto proc = reinterpret_cast<DriverProcFunction>(reinterpret_cast<void*>(GetProcAddress(library, "DriverProc")));
    bool ok = proc != nullptr;
    if (ok) {
        ok = proc(0, nullptr, DRV_LOAD, 0, 0) == 1 && proc(0, nullptr, DRV_ENABLE, 0, 0) == 1;
        const DWORD_PTR libraryId = static_cast<DWORD_PTR>(proc(0, nullptr, DRV_OPEN, 0, 0));
        ICOPEN open = {};
        open.dwSize = sizeof open;
        open.fccType = ICTYPE_VIDEO;
        open.fccHandler = driver.handler;
        open.dwFlags = ICMODE_DECOMPRESS;
        const DWORD_PTR instance =
            static_cast<DWORD_PTR>(proc(libraryId, nullptr, DRV_OPEN, 0, reinterpret_cast<LPARAM>(&open)));
        ok = ok && instance != 0 && open.dwError == ICERR_OK;
        if (instance) ok = proc(instance, nullptr, DRV_CLOSE, 0, 0) == 1 && ok;
        ok = proc(libraryId, nullptr, DRV_CLOSE, 0, 0) == 1 && ok;
        ok = proc(libraryId, nullptr, DRV_DISABLE, 0, 0) == 1 && ok;
        ok = proc(libraryId, nullptr, DRV_FREE, 0, 0) == 1 && ok;
    }
    return FreeLibrary(library) && ok;
}

// One frame of mid-grey, both layouts, and room for its RGB24 decode.
struct Frame {
    BITMAPINFOHEADER input;
    OutputFormat output;
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> destination;

    explicit Frame(InputLayout layout)
        : input(InputHeader(layout, FrameWidth, FrameHeight)),
          output(OutputFormatFor(OutputLayout::Rgb24, FrameWidth, FrameHeight)),
          source(InputFrameBytes(layout, FrameWidth, FrameHeight), 128),
          destination(OutputRowBytes(OutputLayout::Rgb24, FrameWidth) * FrameHeight) {}
};

// The control refuses the begin; only the driver is expected to decode.
bool DecodeOneFrame(HIC decoder, Frame& frame, bool expectDecode) {
    const LRESULT begun = ICDecompressBegin(decoder, &frame.input, &frame.output.header);
    if (begun != ICERR_OK) return !expectDecode;
    return ICDecompress(decoder, 0, &frame.input, frame.source.data(), &frame.output.header,
                        frame.destination.data()) == ICERR_OK;
}

bool ActiveCycle(const Driver& driver, bool isControl) {
    HIC decoder = OpenThroughManager(driver);
    if (!decoder) return false;
    Frame frame(InputLayout::Yuy2);
    const bool decoded = DecodeOneFrame(decoder, frame, !isControl);
    return ICClose(decoder) == ICERR_OK && decoded;
}

struct WorkerJob {
    HIC decoder;
    bool expectDecode;
    bool ok;
};

// I420 to RGB24 is the conversion that takes the process-wide lock.
DWORD WINAPI DecodeOnWorker(LPVOID parameter) {
    WorkerJob* job = static_cast<WorkerJob*>(parameter);
    Frame frame(InputLayout::I420);
    job->ok = DecodeOneFrame(job->decoder, frame, job->expectDecode);
    if (job->expectDecode) job->ok = ICDecompressEnd(job->decoder) == ICERR_OK && job->ok;
    return 0;
}

bool ThreadsCycle(const Driver& driver, bool isControl) {
    constexpr int Workers = 2;
    WorkerJob jobs[Workers] = {};
    HANDLE threads[Workers] = {};
    bool ok = true;
    for (int i = 0; i < Workers; ++i) {
        jobs[i] = {OpenThroughManager(driver), !isControl, false};
        if (!jobs[i].decoder) ok = false;
    }
    for (int i = 0; ok && i < Workers; ++i) {
        threads[i] = CreateThread(nullptr, 0, DecodeOnWorker, &jobs[i], 0, nullptr);
        if (!threads[i]) ok = false;
    }
    for (int i = 0; i < Workers; ++i) {
        if (!threads[i]) continue;
        ok = WaitForSingleObject(threads[i], INFINITE) == WAIT_OBJECT_0 && jobs[i].ok && ok;
        CloseHandle(threads[i]);
    }
    for (int i = 0; i < Workers; ++i)
        if (jobs[i].decoder) ok = ICClose(jobs[i].decoder) == ICERR_OK && ok;
    return ok;
}

bool RunCycle(const std::string& scenario, const Driver& driver, bool isControl) {
    if (scenario == "manager") return ManagerCycle(driver);
    if (scenario == "loader") return LoaderCycle(driver);
    if (scenario == "active") return ActiveCycle(driver, isControl);
    return ThreadsCycle(driver, isControl);
}

struct Growth {
    long tlsIndexes;
    long handles;
    std::int64_t heapBytes;
    int cycles;

    double HeapPerCycle() const { return static_cast<double>(heapBytes) / cycles; }
};

Growth MeasureCycles(const std::string& scenario, const Driver& driver, bool isControl, int cycles) {
    SetCase(scenario + " " + driver.name);
    int failed = 0;
    for (int i = 0; i < WarmUpCycles; ++i)
        if (!RunCycle(scenario, driver, isControl)) ++failed;
    const ProcessResources before = MeasureProcessResources();
    for (int i = 0; i < cycles; ++i)
        if (!RunCycle(scenario, driver, isControl)) ++failed;
    const ProcessResources after = MeasureProcessResources();
    WT_CHECK_EQ(failed, 0);
    const Growth growth = {before.freeTlsIndexes - after.freeTlsIndexes, after.handles - before.handles,
                           after.busyHeapBytes - before.busyHeapBytes, cycles};
    std::printf("%s %s: %d cycles: TLS indexes %+ld (%.3f/cycle), handles %+ld (%.3f/cycle), "
                "busy heap %+lld B (%.1f B/cycle)\n",
                scenario.c_str(), driver.name, cycles, growth.tlsIndexes,
                static_cast<double>(growth.tlsIndexes) / cycles, growth.handles,
                static_cast<double>(growth.handles) / cycles, static_cast<long long>(growth.heapBytes),
                growth.HeapPerCycle());
    std::fflush(stdout);
    return growth;
}

}  // namespace
}  // namespace winetest

int main(int argc, char** argv) {
    using namespace winetest;
    const char* program = "load_cycle_test";
    const std::string scenario = argc >= 4 ? argv[3] : "";
    if ((argc != 4 && argc != 5) ||
        (scenario != "manager" && scenario != "loader" && scenario != "active" && scenario != "threads")) {
        std::printf("usage: %s <zodazi.dll> <control.dll> <manager|loader|active|threads> [cycles]\n", program);
        return 2;
    }
    const int cycles = argc == 5 ? std::atoi(argv[4]) : 3000;
    const Driver driver = {"zodazi", WindowsPath(argv[1]), Yuy2Handler};
    const Driver control = {"control", WindowsPath(argv[2]), ControlHandler};

    SetCase("registration");
    WT_CHECK(RegisterDriver(argv[1]));
    WT_CHECK(ICInstall(ICTYPE_VIDEO, ControlHandler, reinterpret_cast<LPARAM>(control.path.c_str()), nullptr,
                       ICINSTALL_DRIVER) == TRUE);

    // The control first: should the driver still take a TLS index per load,
    // the host dies once they run out, and the control's figures are printed.
    // The platform allocates the thread's TLS expansion slots (4 KB, 8 KB on
    // x64) the first time an index beyond the first 64 is taken: the first
    // TLS probe does that here, outside any measured run.
    MeasureProcessResources();
    const Growth controlGrowth = MeasureCycles(scenario, control, true, cycles);
    const Growth driverGrowth = MeasureCycles(scenario, driver, false, cycles);

    SetCase(scenario + " zodazi against the control");
    WT_CHECK_EQ(driverGrowth.tlsIndexes, 0);
    WT_CHECK(driverGrowth.handles <= controlGrowth.handles);
    WT_CHECK(driverGrowth.heapBytes <= controlGrowth.heapBytes + HeapToleranceBytes);
    return Finish(program);
}
