/*
 * Turns the fuzz input's next bytes into one frame operation's fields, and such fields into an
 * ICDECOMPRESSEX record. Each read advances the shared input, so reordering reads changes what
 * existing inputs mean.
 */
#include "fuzz/session_state.h"

namespace fuzz {

FrameFields SessionState::ReadFrameFields() {
    FrameFields fields;
    // Only the low three bits count: 10 selects headers[2], while 12 gives 4, which refers to no
    // header.
    fields.sourceRef = input.U8();
    fields.destinationRef = input.U8();
    // A bit mask: 5 makes ExHeaderCall send no record and null the destination bits.
    fields.nulls = input.U8();
    fields.flags = input.U32();
    return fields;
}

FrameFields SessionState::ReadExFields() {
    FrameFields fields = ReadFrameFields();
    Rectangles& r = fields.rectangles;
    r.xSrc = input.I32();
    r.ySrc = input.I32();
    r.dxSrc = input.I32();
    r.dySrc = input.I32();
    r.xDst = input.I32();
    r.yDst = input.I32();
    r.dxDst = input.I32();
    r.dyDst = input.I32();
    return fields;
}

// The record stores these pointers uncopied, so headers and pixels must outlive its use.
ICDECOMPRESSEX ExRecord(const FrameFields& fields, BITMAPINFOHEADER* source, void* sourceBits,
                        BITMAPINFOHEADER* destination, void* destinationBits) {
    ICDECOMPRESSEX record{};
    record.dwFlags = fields.flags;
    record.lpbiSrc = source;
    record.lpSrc = sourceBits;
    record.lpbiDst = destination;
    record.lpDst = destinationBits;
    record.xSrc = fields.rectangles.xSrc;
    record.ySrc = fields.rectangles.ySrc;
    record.dxSrc = fields.rectangles.dxSrc;
    record.dySrc = fields.rectangles.dySrc;
    record.xDst = fields.rectangles.xDst;
    record.yDst = fields.rectangles.yDst;
    record.dxDst = fields.rectangles.dxDst;
    record.dyDst = fields.rectangles.dyDst;
    return record;
}

}  // namespace fuzz
