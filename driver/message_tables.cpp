// The answer to every message on an open instance.
#include "driver/decoder_instance.h"

namespace zodazi {

namespace {

// Frame and EX messages carry their request in a record; the platform always
// passes one, a stranger's call may not.
template <typename Record, typename Handler>
LRESULT WithRecord(LPARAM lParam1, Handler handler) {
    const Record* record = reinterpret_cast<const Record*>(lParam1);
    if (!record) return ICERR_BADPARAM;
    return handler(*record);
}

}  // namespace

// The two LPARAMs mean what the message makes them: a pair of headers, a record, or a buffer and
// its size. Plain and EX messages are first turned into the same DecompressRequest, so both kinds
// meet the same checks in DecompressQuery, DecompressBegin and Decompress. driverId and driver
// serve only the hand-over to DefDriverProc.
LRESULT DecoderInstance::HandleMessage(DWORD_PTR driverId, HDRVR driver, UINT message, LPARAM lParam1,
                                       LPARAM lParam2) {
    switch (message) {
        case DRV_CLOSE:
            // The instance ends here, so it must have come from new; no member may be touched
            // after this line, and the driver id the caller still holds is dead.
            delete this;
            return 1;

        // Zero is returned without reading either parameter or storing anything.
        case ICM_COMPRESS_GET_SIZE:
        case ICM_SET_STATUS_PROC:
        case ICM_SETSTATE:
            return 0;

        case ICM_COMPRESS_QUERY:
        case ICM_COMPRESS_BEGIN:
        case ICM_DECOMPRESS_GET_PALETTE:
            return ICERR_BADFORMAT;

        // With a supported input and a null lParam2 the answer is the 40-byte size of the output
        // header, and nothing is written.
        case ICM_DECOMPRESS_GET_FORMAT:
            return DecompressGetFormat(reinterpret_cast<const BITMAPINFOHEADER*>(lParam1),
                                       reinterpret_cast<BITMAPINFOHEADER*>(lParam2));
        case ICM_DECOMPRESS_QUERY:
            return DecompressQuery(RequestFromHeaders(lParam1, lParam2));
        case ICM_DECOMPRESS_BEGIN:
            return DecompressBegin(RequestFromHeaders(lParam1, lParam2));
        case ICM_DECOMPRESS:
            return WithRecord<ICDECOMPRESS>(lParam1, [this](const ICDECOMPRESS& frame) {
                return Decompress(RequestFromFrame(frame));
            });
        case ICM_DECOMPRESS_END:
        case ICM_DECOMPRESSEX_END:
            return DecompressEnd();

        case ICM_DECOMPRESSEX_BEGIN:
            return WithRecord<ICDECOMPRESSEX>(lParam1, [this](const ICDECOMPRESSEX& frame) {
                return DecompressBegin(RequestFromEx(frame));
            });
        case ICM_DECOMPRESSEX_QUERY:
            return WithRecord<ICDECOMPRESSEX>(lParam1, [this](const ICDECOMPRESSEX& frame) {
                return DecompressQuery(RequestFromEx(frame));
            });
        case ICM_DECOMPRESSEX:
            return WithRecord<ICDECOMPRESSEX>(lParam1, [this](const ICDECOMPRESSEX& frame) {
                return Decompress(RequestFromEx(frame));
            });

        case ICM_GETINFO:
            return GetInfo(reinterpret_cast<ICINFO*>(lParam1), static_cast<DWORD_PTR>(lParam2));

        case ICM_COMPRESS_GET_FORMAT:
        case ICM_COMPRESS:
        case ICM_COMPRESS_END:
        case ICM_DRAW_BEGIN:
        case ICM_DRAW_END:
        case ICM_DRAW_QUERY:
        case ICM_DRAW:
        case ICM_GETDEFAULTKEYFRAMERATE:
        case ICM_GETSTATE:
        case ICM_CONFIGURE:
        case ICM_ABOUT:
        case ICM_GETDEFAULTQUALITY:
        case ICM_GETQUALITY:
        case ICM_SETQUALITY:
            return ICERR_UNSUPPORTED;

        default:
            // Numbers below DRV_USER are driver-level, so one without a case gets the platform's
            // default handling; DRV_USER itself and the numbers above it stay here as unsupported.
            if (message < DRV_USER) return DefDriverProc(driverId, driver, message, lParam1, lParam2);
            return ICERR_UNSUPPORTED;
    }
}

}  // namespace zodazi
