// What the operations of one fuzz input share: its bytes, the level its
// instances convert at, the instance slots and the pool of headers that
// operations fill and refer to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz/byte_reader.h"
#include "fuzz/caller_memory.h"
#include "fuzz/driver_calls.h"
#include "fuzz/expected_answers.h"
#include "kernels/kernel_table.h"
#include "platform/win_types.h"

namespace fuzz {

constexpr std::size_t SlotCount = 4;
constexpr std::size_t HeaderCount = 4;

struct Slot {
    DWORD_PTR id = 0;
    bool active = false;
    // The sequence's input layout and the output header it began with, and
    // the output buffer a caller owns by that header.
    Begun begun{};
    std::int64_t sequenceOutputBytes = 0;
};

struct FrameFields {
    std::uint8_t sourceRef = 0;
    std::uint8_t destinationRef = 0;
    std::uint8_t nulls = 0;
    DWORD flags = 0;
    Rectangles rectangles;
};

constexpr std::uint8_t NullRecord = 1, NullSourceBits = 2, NullDestinationBits = 4;

struct SessionState {
    explicit SessionState(ByteReader& input) : input(input) {}

    ByteReader& input;
    // The settings every instance this input opens has.
    zodazi::CpuLevel level = zodazi::CpuLevel::Scalar;
    bool quirk = false;
    // Every allocation fails during this input: no instance can open.
    bool allocationsFail = false;
    Slot slots[SlotCount];
    BITMAPINFOHEADER headers[HeaderCount]{};

    static bool IsReference(std::uint8_t ref) { return (ref & 7) < HeaderCount; }
    const BITMAPINFOHEADER* Referenced(std::uint8_t ref) const {
        return IsReference(ref) ? &headers[ref & 7] : nullptr;
    }
    // What the driver wrote into a header goes back into the pool, as it
    // would stay in a caller's own record.
    void WriteBack(std::uint8_t ref, const HeaderArgument& header) {
        if (IsReference(ref)) headers[ref & 7] = header.After();
    }

    FrameFields ReadFrameFields();
    FrameFields ReadExFields();
};

// The instance an operation addresses: the slot's, or without one the
// library's identifier or 0.
inline DWORD_PTR Target(const Slot& slot, std::uint8_t variant) {
    if (slot.id) return slot.id;
    return variant & 1 ? LibraryId : 0;
}

// The EX record of an operation's fields.
ICDECOMPRESSEX ExRecord(const FrameFields& fields, BITMAPINFOHEADER* source, void* sourceBits,
                        BITMAPINFOHEADER* destination, void* destinationBits);

// Pixels a query or begin is handed: any access faults.
inline void* UntouchableBits(bool null) { return null ? nullptr : reinterpret_cast<void*>(NoAccessAddress()); }

// What an EX query or begin hands the driver: the pool's headers, and a
// record whose pixels no access may touch, or a null in its place.
struct ExHeaderCall {
    ExHeaderCall(const SessionState& session, const FrameFields& read)
        : fields(read),
          source(session.Referenced(fields.sourceRef)),
          destination(session.Referenced(fields.destinationRef)),
          record(ExRecord(fields, source.get(), UntouchableBits(fields.nulls & NullSourceBits), destination.get(),
                          UntouchableBits(fields.nulls & NullDestinationBits))),
          recordGiven(!(fields.nulls & NullRecord)) {}

    Answer Send(DWORD_PTR id, UINT message) const {
        return fuzz::Send(id, message, recordGiven ? record.arg() : 0, sizeof(ICDECOMPRESSEX));
    }

    const FrameFields fields;
    const HeaderArgument source;
    const HeaderArgument destination;
    const RecordArgument<ICDECOMPRESSEX> record;
    const bool recordGiven;
};

}  // namespace fuzz
