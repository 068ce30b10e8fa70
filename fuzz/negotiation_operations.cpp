// The operations of format negotiation: plain and EX queries, and the
// proposed output.
#include <cstring>
#include <memory>

#include "fuzz/caller_memory.h"
#include "fuzz/driver_calls.h"
#include "fuzz/expected_answers.h"
#include "fuzz/operations.h"

namespace fuzz {

namespace {

// The answer and the writes of a query, plain or EX.
void CheckQuery(const Slot& slot, const Answer& answer, const HeaderArgument& source,
                const HeaderArgument& destination, const Rectangles& rectangles, bool recordGiven) {
    // Holds whatever the answer, so it is checked before the slot decides which answer is due.
    Require(source.Unchanged() && destination.Unchanged(), "a query writes no header");
    if (!slot.id) {
        Require(answer.routed, "a query without an instance is DefDriverProc's");
        return;
    }
    // Without the EX record the driver has no headers to judge, so ICERR_BADPARAM is due and the
    // judge is not asked.
    const LRESULT expected =
        recordGiven ? QueryAnswer(source.Before(), destination.Before(), rectangles) : LRESULT{ICERR_BADPARAM};
    Require(!answer.routed && answer.value == expected, "a query answers as the rules of the formats say");
}

}  // namespace

// The plain message carries no rectangles, so the judge gets the default ones, which ask for the
// whole image. The references are read in separate statements to fix their order in the input.
void Query(SessionState& s, const Slot& slot, std::uint8_t variant) {
    const HeaderArgument source(s.Referenced(s.input.U8()));
    const HeaderArgument destination(s.Referenced(s.input.U8()));
    const Answer answer = Send(Target(slot, variant), ICM_DECOMPRESS_QUERY, source.arg(), destination.arg());
    CheckQuery(slot, answer, source, destination, Rectangles{}, true);
}

void QueryEx(SessionState& s, const Slot& slot, std::uint8_t variant) {
    const ExHeaderCall call(s, s.ReadExFields());
    const Answer answer = call.Send(Target(slot, variant), ICM_DECOMPRESSEX_QUERY);
    Require(call.record.bytes().Unchanged(), "a query writes nothing into its record");
    CheckQuery(slot, answer, call.source, call.destination, call.fields.rectangles, call.recordGiven);
}

// The order of the checks matters: an input not taken is refused even when no output is given, so
// the size answer is expected only after InputTaken. Each early return leaves the header pool as
// it was.
void GetFormat(SessionState& s, const Slot& slot, std::uint8_t variant) {
    const HeaderArgument input(s.Referenced(s.input.U8()));
    const std::uint8_t outputRef = s.input.U8();
    // The caller allocates what the size answer said: 40 bytes.
    std::unique_ptr<CallerBytes> output;
    if (SessionState::IsReference(outputRef))
        output = std::make_unique<CallerBytes>(sizeof(BITMAPINFOHEADER), s.Referenced(outputRef),
                                               sizeof(BITMAPINFOHEADER));
    const Answer answer = Send(Target(slot, variant), ICM_DECOMPRESS_GET_FORMAT, input.arg(),
                               output ? reinterpret_cast<LPARAM>(output->data()) : 0);
    Require(input.Unchanged(), "a proposal leaves the input header alone");
    if (!slot.id) {
        Require(answer.routed && (!output || output->Unchanged()), "a proposal without an instance is DefDriverProc's");
        return;
    }
    Require(!answer.routed, "a proposal is answered by the driver");
    if (!InputTaken(input.Before())) {
        Require(answer.value == ICERR_BADFORMAT && (!output || output->Unchanged()),
                "no proposal for an input the driver does not take");
        return;
    }
    if (!output) {
        Require(answer.value == static_cast<LRESULT>(sizeof(BITMAPINFOHEADER)), "the proposal's size is 40");
        return;
    }
    // A taken input is one the judge has a proposal for.
    const BITMAPINFOHEADER proposal = *Proposal(*input.Before());
    // For a 640 x 480 YUY2 input the judge expects BI_RGB at 24 bits with a biSizeImage of 640 * 3
    // * 480 = 921600, and every other byte of the 40 is compared too.
    Require(answer.value == ICERR_OK && std::memcmp(output->data(), &proposal, sizeof(proposal)) == 0 &&
                output->SurroundingsIntact(),
            "the proposal is the input as 24-bit RGB of its size");
    // The proposal goes into the pool record that the output named, so that a later query or begin
    // can use it. The index stays within the pool because output exists only when IsReference
    // accepted the byte.
    std::memcpy(&s.headers[outputRef & 7], output->data(), sizeof(BITMAPINFOHEADER));
}

}  // namespace fuzz
