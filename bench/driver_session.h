// One open of the driver through DriverProc, as a client runs it: DRV_OPEN
// with an ICOPEN record, ICM_DECOMPRESS_BEGIN, then ICM_DECOMPRESS per frame.
#pragma once

#include <cstdint>

#include "bench/conversions.h"
#include "platform/win_types.h"

namespace zodazi_bench {

class DriverSession {
public:
    // Opens, sets the instance to `level`'s rows and begins; throws
    // std::runtime_error with the answer if opening or beginning fails.
    DriverSession(const Conversion& conversion, Orientation orientation, int width, int height,
                  zodazi::CpuLevel level);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // One ICM_DECOMPRESS; throws std::runtime_error unless it answers ICERR_OK.
    void Frame(const std::uint8_t* source, std::uint8_t* destination);

private:
    DWORD_PTR driverId = 0;
    BITMAPINFOHEADER sourceHeader = {};
    BITMAPINFOHEADER destinationHeader = {};
};

}  // namespace zodazi_bench
