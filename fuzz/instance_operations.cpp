// The operations that open, close and describe instances, and the messages
// with fixed answers.
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "fuzz/caller_memory.h"
#include "fuzz/driver_calls.h"
#include "fuzz/expected_answers.h"
#include "fuzz/operations.h"
#include "tests/fixed_answers.h"

namespace fuzz {

// Every field is read before the first return, so the bytes that follow decode the same whether or
// not the slot is taken. Bit 0 is tested before the slot, because an open without a record names
// no instance and can be sent on an occupied slot too. Any other open of an occupied slot sends
// nothing, as a second id would overwrite the first and leave that instance unclosed.
void Open(SessionState& s, Slot& slot) {
    const std::uint8_t flags = s.input.U8();
    const DWORD type = s.input.U32();
    const DWORD handler = s.input.U32();
    if (flags & 1) {
        const Answer answer = Send(0, DRV_OPEN, 0, 0);
        Require(!answer.routed && static_cast<DWORD_PTR>(answer.value) == LibraryId,
                "an open without a record answers -1");
        return;
    }
    if (slot.id) return;
    // Bit 1: a record of the size in bits 2-7, in a block of that size.
    const DWORD size = flags & 2 ? flags >> 2 : sizeof(ICOPEN);
    // A size taken from the flags lies between 0 and 63: flags of 0x22 have bit 1 set and give
    // 0x22 >> 2 = 8. dwSize states that same number, so the record never claims more bytes than
    // were asked for its block.
    ICOPEN open{};
    open.dwSize = size;
    open.fccType = type;
    open.fccHandler = handler;
    // The comparison below can tell a written dwError from one left alone only while this value
    // differs from both ICERR_OK and ICERR_MEMORY.
    open.dwError = UntouchedError;
    const RecordArgument<ICOPEN> record(open, size);
    // Opened with the input's settings, as the library opens instances with
    // its own.
    const Answer answer = Open(record.get(), {s.level, s.quirk});
    // Tested before allocationsFail is looked at: a refused type must leave dwError untouched even
    // in a run where allocations fail. The slot stays empty.
    if (!OpenRecordHoldsType(size) || type != ICTYPE_VIDEO) {
        Require(answer.value == 0 && record.bytes().Unchanged(),
                "an open of another type, or of a record too short for one, fails, writing nothing");
        return;
    }
    // The expected record starts as the bytes sent and gets only dwError replaced, so one
    // comparison also catches a write to any other field.
    std::vector<std::uint8_t> expected = record.bytes().before();
    if (OpenRecordHoldsError(size)) {
        const LRESULT error = s.allocationsFail ? ICERR_MEMORY : ICERR_OK;
        std::memcpy(expected.data() + offsetof(ICOPEN, dwError), &error, sizeof(error));
    }
    Require(std::memcmp(record.get(), expected.data(), expected.size()) == 0 &&
                record.bytes().SurroundingsIntact(),
            "an open writes only dwError, ICERR_OK or ICERR_MEMORY, and only when the record holds it");
    // The record was checked first, so a failed open has already been held to its ICERR_MEMORY.
    // The slot keeps id 0, and later messages on it are expected to be routed.
    if (s.allocationsFail) {
        Require(answer.value == 0, "an open without memory names no instance");
        return;
    }
    Require(answer.value != 0 && static_cast<DWORD_PTR>(answer.value) != LibraryId,
            "an open of type vidc names an instance");
    slot = Slot{};
    slot.id = static_cast<DWORD_PTR>(answer.value);
}

// The id comes from Target, and 0 means that no instance is addressed. Both parameters are
// addresses that must not be read. After a close the whole slot is reset, which also forgets a
// running sequence, so the slot can be opened again.
void Close(Slot& slot, std::uint8_t variant) {
    const DWORD_PTR id = Target(slot, variant);
    const Answer answer = Send(id, DRV_CLOSE, NoAccessAddress(), NoAccessAddress());
    if (id == 0) {
        Require(answer.routed, "a close without an instance goes to DefDriverProc");
        return;
    }
    Require(!answer.routed && answer.value == 1, "a close answers 1");
    slot = Slot{};
}

// Reads no input and skips empty slots, so it can run as an operation and once more when the
// session ends without closing anything twice.
void CloseAll(SessionState& s) {
    for (Slot& slot : s.slots)
        if (slot.id) Close(slot, 0);
}

// Without a buffer the answer must be InfoBytes whatever size was passed. With one, the size
// decides between a refusal and a full description.
void GetInfo(SessionState& s, const Slot& slot, std::uint8_t variant) {
    const std::uint8_t flags = s.input.U8();
    const std::uint16_t size = s.input.U16();
    const DWORD_PTR id = Target(slot, variant);
    if (flags & 1) {
        const Answer answer = Send(id, ICM_GETINFO, 0, size);
        Require(slot.id ? !answer.routed && answer.value == static_cast<LRESULT>(InfoBytes) : answer.routed,
                "a description without a buffer answers its size");
        return;
    }
    // Rounded up so that the record stays aligned against its page.
    const CallerBytes info((std::size_t{size} + 3) / 4 * 4, nullptr, 0);
    // The driver is told the size before rounding. A size of 566 gets a block of (566 + 3) / 4 * 4
    // = 568 bytes, yet the answer must be 0 with nothing written, because the stated size counts
    // and not the room that happens to be there.
    const Answer answer = Send(id, ICM_GETINFO, reinterpret_cast<LPARAM>(info.data()), size);
    if (!slot.id) {
        Require(answer.routed && info.Unchanged(), "a description without an instance is DefDriverProc's");
    } else if (size < InfoBytes) {
        Require(!answer.routed && answer.value == 0 && info.Unchanged(),
                "a description into a short buffer answers 0 and writes nothing");
    } else {
        // Built from the bytes as they were before the call, so a write to a field that the
        // description should leave alone shows up as a difference.
        const std::vector<std::uint8_t> expected = DescribedInfo(info.before());
        Require(!answer.routed && answer.value == static_cast<LRESULT>(InfoBytes) &&
                    std::memcmp(info.data(), expected.data(), expected.size()) == 0 && info.SurroundingsIntact(),
                "a description fills the fields and only them");
    }
}

// The remainder turns any input byte into a valid table index, so entries can be added to the
// table without changing this code.
void Fixed(SessionState& s, const Slot& slot, std::uint8_t variant) {
    const driver_test::FixedAnswer& fixed =
        driver_test::FixedAnswers[s.input.U8() % std::size(driver_test::FixedAnswers)];
    const Answer answer = Send(Target(slot, variant), fixed.message, NoAccessAddress(), NoAccessAddress());
    Require(slot.id ? !answer.routed && answer.value == fixed.answer : answer.routed,
            "a message with a fixed answer gets it, reading neither parameter");
}

void Raw(SessionState& s, const Slot& slot, std::uint8_t variant) {
    const UINT message = s.input.U32();
    // The number has been consumed by now, so skipping it keeps the input in step. Sending such a
    // message here would hand unreadable addresses to code that reads them, or open or close an
    // instance without the slot knowing.
    if (HasOwnOperation(message)) return;
    const Answer answer = Send(Target(slot, variant), message, NoAccessAddress(), NoAccessAddress());
    // The order of the cases matters. The range from DRV_LOAD to DRV_REMOVE is answered by the
    // driver even without an instance, so it comes before the test of slot.id. DRV_USER itself is
    // not below DRV_USER and, with an instance, falls to the last case, which accepts three
    // answers because the number alone does not say which one applies.
    if (message >= DRV_LOAD && message <= DRV_REMOVE)
        Require(!answer.routed && (answer.value == 0 || answer.value == 1), "a driver message answers 0 or 1");
    else if (!slot.id || message < DRV_USER)
        Require(answer.routed, "an unnamed driver-range message goes to DefDriverProc");
    else
        Require(!answer.routed && (answer.value == 0 || answer.value == ICERR_UNSUPPORTED ||
                                   answer.value == ICERR_BADFORMAT),
                "an ICM message the driver does not serve gets a fixed answer");
}

}  // namespace fuzz
