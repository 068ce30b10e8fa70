// One fuzz input decoded into driver messages on a few instances, every
// answer and every byte of the caller's memory checked as it comes back.
//
// The input is a string of operations. Its first byte picks the kernel level
// (bits 0-1 low, 4-7 high), the adapter quirk (bit 2) and whether every
// allocation fails (bit 3). Each operation starts with a byte whose low four bits name it,
// bits 4-5 the instance slot, and bits 6-7 a variant; its fields follow,
// little-endian. Headers come from a pool of four 40-byte records that
// operations fill and refer to (reference & 7: 0-3 a record, 4-7 none). fuzz/make_seeds.py writes inputs in this form.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

enum class Operation : std::uint8_t {
    SetHeader = 0,      // index, 40 header bytes
    Open = 1,           // flags (bit 0: no ICOPEN record; bit 1: one of flags >> 2 bytes), fccType, fccHandler
    Close = 2,
    GetInfo = 3,        // flags (bit 0: no ICINFO), size (16 bits)
    Query = 4,          // source reference, destination reference
    QueryEx = 5,        // the EX fields below
    GetFormat = 6,      // input reference, output reference
    Begin = 7,          // source reference, destination reference
    BeginEx = 8,        // the EX fields
    Frame = 9,          // source reference, destination reference, null flags, dwFlags
    FrameEx = 10,       // the EX fields
    End = 11,           // variant bit 0: the EX message
    Fixed = 12,         // index into the fixed-answer messages
    Raw = 13,           // message number (32 bits)
    FrameBurst = 14,    // count, then the Frame fields
    CloseAll = 15,
};
// EX fields: source reference, destination reference, null flags (bit 0 the
// record, bit 1 the source pixels, bit 2 the destination pixels), dwFlags,
// xSrc, ySrc, dxSrc, dySrc, xDst, yDst, dxDst, dyDst.

// Prints each operation as it runs (the replay's -v).
extern bool TraceOperations;

// Runs one input; a failed check prints what failed and aborts. Every
// instance the input opened is closed before it returns.
void RunInput(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
