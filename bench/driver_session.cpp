/*
 * Drives one decoder instance through the messages a client would send. The constructor fills the
 * two bitmap headers, opens the instance at the given CPU level and begins decompression; Frame
 * then sends both headers again with each pair of buffers, and the destructor ends and closes. The
 * headers are members so that they stay valid for every frame.
 */
#include "bench/driver_session.h"

#include <stdexcept>
#include <string>

#include "driver/decoder_instance.h"
#include "driver/driver_proc.h"
#include "converters/conversion_table.h"

namespace zodazi_bench {

namespace {

void Require(LRESULT answer, const char* step) {
    if (answer != ICERR_OK)
        throw std::runtime_error(std::string(step) + " answered " + std::to_string(static_cast<long>(answer)));
}

}  // namespace

DriverSession::DriverSession(const Conversion& conversion, Orientation orientation, int width, int height,
                             zodazi::CpuLevel level) {
    const zodazi::InputFormat& input = zodazi::FormatOf(conversion.input);
    sourceHeader.biSize = sizeof(BITMAPINFOHEADER);
    sourceHeader.biWidth = width;
    sourceHeader.biHeight = height;
    sourceHeader.biPlanes = 1;
    sourceHeader.biBitCount = static_cast<WORD>(input.bitsPerPixel);
    sourceHeader.biCompression = input.fourcc;
    sourceHeader.biSizeImage = static_cast<DWORD>(InputFrameBytes(conversion.input, width, height));

    destinationHeader.biSize = sizeof(BITMAPINFOHEADER);
    destinationHeader.biWidth = width;
    // A negative height marks a top-down bitmap: 480 rows are given as -480.
    destinationHeader.biHeight = orientation == Orientation::BottomUp ? height : -height;
    destinationHeader.biPlanes = 1;
    destinationHeader.biBitCount = conversion.bitCount;
    destinationHeader.biCompression = conversion.compression;

    ICOPEN open = {};
    open.dwSize = sizeof(ICOPEN);
    open.fccType = ICTYPE_VIDEO;
    // The same handler opens every conversion; the input format is told by the source header at
    // ICM_DECOMPRESS_BEGIN.
    open.fccHandler = zodazi::FourccYuy2;
    driverId = reinterpret_cast<DWORD_PTR>(zodazi::DecoderInstance::Open(&open, {level, false}));
    if (driverId == 0) throw std::runtime_error("the open failed");
    const LRESULT begun = DriverProc(driverId, nullptr, ICM_DECOMPRESS_BEGIN, reinterpret_cast<LPARAM>(&sourceHeader),
                                     reinterpret_cast<LPARAM>(&destinationHeader));
    if (begun != ICERR_OK) {
        // The destructor does not run for an object whose constructor throws, so the instance is
        // closed here before Require throws.
        DriverProc(driverId, nullptr, DRV_CLOSE, 0, 0);
        Require(begun, "ICM_DECOMPRESS_BEGIN");
    }
}

// The answers are ignored, as a destructor must not throw.
DriverSession::~DriverSession() {
    DriverProc(driverId, nullptr, ICM_DECOMPRESS_END, 0, 0);
    DriverProc(driverId, nullptr, DRV_CLOSE, 0, 0);
}

void DriverSession::Frame(const std::uint8_t* source, std::uint8_t* destination) {
    ICDECOMPRESS frame = {};
    frame.lpbiInput = &sourceHeader;
    // ICDECOMPRESS declares its input pointer without const, so the cast is needed to pass the
    // source.
    frame.lpInput = const_cast<std::uint8_t*>(source);
    frame.lpbiOutput = &destinationHeader;
    frame.lpOutput = destination;
    Require(DriverProc(driverId, nullptr, ICM_DECOMPRESS, reinterpret_cast<LPARAM>(&frame), sizeof(frame)),
            "ICM_DECOMPRESS");
}

}  // namespace zodazi_bench
