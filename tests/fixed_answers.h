// The messages an open instance answers with a fixed value, reading neither
// parameter; the driver tests and the fuzz session both hold it to them.
#pragma once

#include "platform/win_types.h"

namespace driver_test {

struct FixedAnswer {
    UINT message;
    LRESULT answer;
};

inline const FixedAnswer FixedAnswers[] = {
    {ICM_COMPRESS_GET_FORMAT, ICERR_UNSUPPORTED},
    {ICM_COMPRESS_GET_SIZE, 0},
    {ICM_COMPRESS_QUERY, ICERR_BADFORMAT},
    {ICM_COMPRESS_BEGIN, ICERR_BADFORMAT},
    {ICM_COMPRESS, ICERR_UNSUPPORTED},
    {ICM_COMPRESS_END, ICERR_UNSUPPORTED},
    {ICM_DRAW_BEGIN, ICERR_UNSUPPORTED},
    {ICM_DRAW_END, ICERR_UNSUPPORTED},
    {ICM_DECOMPRESS_GET_PALETTE, ICERR_BADFORMAT},
    {ICM_DRAW_QUERY, ICERR_UNSUPPORTED},
    {ICM_DRAW, ICERR_UNSUPPORTED},
    {ICM_GETDEFAULTKEYFRAMERATE, ICERR_UNSUPPORTED},
    {ICM_SET_STATUS_PROC, 0},
    {ICM_GETSTATE, ICERR_UNSUPPORTED},
    {ICM_SETSTATE, 0},
    {ICM_CONFIGURE, ICERR_UNSUPPORTED},
    {ICM_ABOUT, ICERR_UNSUPPORTED},
    {ICM_GETDEFAULTQUALITY, ICERR_UNSUPPORTED},
    {ICM_GETQUALITY, ICERR_UNSUPPORTED},
    {ICM_SETQUALITY, ICERR_UNSUPPORTED},
};

}  // namespace driver_test
