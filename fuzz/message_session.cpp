/*
 * Turns one input into a run of driver messages. RunInput builds a Session whose constructor
 * resets the fakes; Run then takes one settings byte and one code byte per operation until the
 * input is used up, and the destructor closes what is still open. RunOperation splits the code
 * byte and calls the operation's function, which reads its fields from the same reader. Slots and
 * headers stay in the session state, so later operations build on earlier ones.
 */
#include "fuzz/message_session.h"

#include <cstdio>

#include "fuzz/operations.h"
#include "platform/fakes.h"

namespace fuzz {

bool TraceOperations = false;

namespace {

// Indexed by the low four bits of a code byte, so the order must follow Operation's values and all
// sixteen entries must be there.
const char* const OperationNames[] = {
    "SetHeader", "Open",  "Close", "GetInfo", "Query", "QueryEx", "GetFormat",  "Begin",
    "BeginEx",   "Frame", "FrameEx", "End",   "Fixed", "Raw",     "FrameBurst", "CloseAll",
};

// One input's run: its settings, then each operation in turn.
class Session {
public:
    explicit Session(ByteReader& input) : state_(input) {
        fakes::ResetDriverFakes();
        fakes::SetDefDriverProcAnswer(DefDriverAnswer);
    }
    // The closes still run under the input's own allocation setting; the switch lives outside the
    // session, so it is turned off last.
    ~Session() {
        CloseAll(state_);
        fakes::FailAllocations(false);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Run() {
        const std::uint8_t settings = state_.input.U8();
        // The level in bits 0-1 and 4-7, as many levels as there may be; one
        // the processor does not run stands for the highest it does.
        const int asked = (settings & 3) | (settings >> 4) << 2;
        // A settings byte of 0x1D asks for level 1 | 1 << 2 = 5, with the quirk on and allocations
        // failing.
        const int detected = static_cast<int>(zodazi::DetectedCpuLevel());
        state_.level = static_cast<zodazi::CpuLevel>(asked < detected ? asked : detected);
        state_.quirk = (settings >> 2) & 1;
        state_.allocationsFail = (settings >> 3) & 1;
        fakes::FailAllocations(state_.allocationsFail);
        for (std::size_t index = 0; !state_.input.AtEnd(); ++index) RunOperation(index, state_.input.U8());
        // The destructor's closing can still fail a check; this names it apart from the last
        // operation.
        SetOperation(OperationIndex(), "end of input");
    }

private:
    SessionState state_;

    void RunOperation(std::size_t index, std::uint8_t code) {
        // A code of 0x96 is GetFormat (6) on slot 1 with variant 2.
        const auto operation = static_cast<Operation>(code & 0x0F);
        Slot& slot = state_.slots[(code >> 4) & 3];
        const std::uint8_t variant = code >> 6;
        SetOperation(index, OperationNames[code & 0x0F]);
        if (TraceOperations) std::fprintf(stderr, "%zu %s slot %d\n", index, OperationNames[code & 0x0F], (code >> 4) & 3);
        switch (operation) {
            case Operation::SetHeader: {
                const std::uint8_t header = state_.input.U8() & (HeaderCount - 1);
                state_.input.Bytes(&state_.headers[header], sizeof(BITMAPINFOHEADER));
                break;
            }
            case Operation::Open: Open(state_, slot); break;
            case Operation::Close: Close(slot, variant); break;
            case Operation::GetInfo: GetInfo(state_, slot, variant); break;
            case Operation::Query: Query(state_, slot, variant); break;
            case Operation::QueryEx: QueryEx(state_, slot, variant); break;
            case Operation::GetFormat: GetFormat(state_, slot, variant); break;
            case Operation::Begin: Begin(state_, slot, variant); break;
            case Operation::BeginEx: BeginEx(state_, slot, variant); break;
            case Operation::Frame: RunFrame(state_, slot, variant, state_.ReadFrameFields(), false); break;
            case Operation::FrameEx: RunFrame(state_, slot, variant, state_.ReadExFields(), true); break;
            case Operation::End: End(slot, variant); break;
            case Operation::Fixed: Fixed(state_, slot, variant); break;
            case Operation::Raw: Raw(state_, slot, variant); break;
            case Operation::FrameBurst: {
                // One to eight frames: a byte of 15 gives 15 % 8 + 1 = 8. The fields are read
                // once, so every frame repeats the same request.
                const int count = state_.input.U8() % 8 + 1;
                const FrameFields fields = state_.ReadFrameFields();
                for (int i = 0; i < count; ++i) RunFrame(state_, slot, variant, fields, false);
                break;
            }
            case Operation::CloseAll: CloseAll(state_); break;
        }
    }
};

}  // namespace

void RunInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    Session session(input);
    session.Run();
}

}  // namespace fuzz
