// One open of the driver with an ICOPEN record: the operations that answer
// its messages, and the state of its decompression sequence.
#pragma once

#include <cstdint>

#include "converters/conversion_table.h"
#include "converters/frame_converter.h"
#include "driver/decompress_request.h"
#include "kernels/cpu_features.h"
#include "platform/win_types.h"

namespace zodazi {

// What an instance is opened with: the level whose rows its sequences walk,
// and whether the listed display adapter is present (16-bit BI_BITFIELDS
// output from YUY2 is then written 5-5-5). The library opens every instance
// with the processor's best level and the adapter probe's outcome.
struct InstanceSettings {
    CpuLevel rowLevel;
    bool adapterQuirk;
};

class DecoderInstance {
public:
    // Null for a record too short to name a compressor type, a compressor
    // type other than "vidc" (dwError untouched) or when no memory is left
    // (dwError ICERR_MEMORY, when the record holds it).
    static DecoderInstance* Open(ICOPEN* open, const InstanceSettings& settings);
    // Instances live on the process heap: the C++ runtime's allocation
    // functions would link its exception support into the library, which
    // allocates a pool at every load and never frees it.
    static void operator delete(void* memory) noexcept { HeapFree(GetProcessHeap(), 0, memory); }

    LRESULT HandleMessage(DWORD_PTR driverId, HDRVR driver, UINT message, LPARAM lParam1, LPARAM lParam2);

    static LRESULT GetInfo(ICINFO* info, DWORD_PTR size);

    static LRESULT CheckInputFormat(const BITMAPINFOHEADER* input);
    LRESULT DecompressQuery(const DecompressRequest& request) const;
    static LRESULT DecompressGetFormat(const BITMAPINFOHEADER* input, BITMAPINFOHEADER* output);

    LRESULT DecompressBegin(const DecompressRequest& request);
    LRESULT Decompress(const DecompressRequest& request);
    LRESULT DecompressEnd();

private:
    explicit DecoderInstance(const InstanceSettings& settings) : settings(settings) {}

    // What a begin admitted: the converter and the rows it walks, and the
    // formats against which every later frame is judged, so that no frame
    // makes the converter read or write beyond the buffers that the begin
    // described.
    struct Sequence {
        FrameConverter converter = nullptr;
        const KernelTable* kernels = nullptr;
        const InputFormat* input = nullptr;
        std::int32_t width = 0;
        std::int32_t rows = 0;
        // The output the converter writes, against which a frame's own
        // destination header is judged.
        std::uint32_t compression = 0;
        std::uint16_t bitCount = 0;
    };

    const InstanceSettings settings;
    // 0 while idle, 1 from a successful begin until the end.
    std::int32_t active = 0;
    // Chosen by the last successful begin; read only while active.
    Sequence sequence;

    // The begin's work without touching the instance: the query, the
    // completion of a missing biSizeImage, the choice of converter.
    LRESULT Admit(const DecompressRequest& request, Sequence& admitted) const;
    // The converter and bounds of the pair a query has admitted, with an
    // output header; touches no header.
    Sequence SequenceOf(const DecompressRequest& request) const;
    // A frame on an active instance: ICERR_OK when the begun converter may
    // serve it.
    LRESULT JudgeFrame(const DecompressRequest& request) const;
};

}  // namespace zodazi
