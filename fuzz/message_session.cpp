#include "fuzz/message_session.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "driver/decoder_instance.h"
#include "driver/driver_proc.h"
#include "fuzz/byte_reader.h"
#include "fuzz/caller_memory.h"
#include "fuzz/expected_answers.h"
#include "host/adapter_probe.h"
#include "kernels/kernel_table.h"
#include "platform/fakes.h"
#include "tests/fixed_answers.h"

namespace fuzz {

bool TraceOperations = false;

namespace {

// What DefDriverProc answers here, so that a routed message is told apart
// from one the driver answered itself.
constexpr LRESULT DefDriverAnswer = 0x5A5A;
// What an open without an ICOPEN record answers: all ones of pointer width.
const DWORD_PTR LibraryId = ~static_cast<DWORD_PTR>(0);
// A value no open writes, to see whether dwError was touched.
constexpr LRESULT UntouchedError = 0x0BADF00D;

constexpr std::size_t SlotCount = 4;
constexpr std::size_t HeaderCount = 4;

const char* const OperationNames[] = {
    "SetHeader", "Open",  "Close", "GetInfo", "Query", "QueryEx", "GetFormat",  "Begin",
    "BeginEx",   "Frame", "FrameEx", "End",   "Fixed", "Raw",     "FrameBurst", "CloseAll",
};

std::size_t operationIndex = 0;
const char* operationName = "";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed in operation %zu (%s): %s\n", operationIndex, operationName, what);
    std::abort();
}

void Require(bool ok, const char* what) {
    if (!ok) Fail(what);
}

bool IsQueryAnswer(LRESULT answer) {
    return answer == ICERR_OK || answer == ICERR_BADFORMAT || answer == ICERR_BADPARAM;
}

struct Answer {
    LRESULT value;
    // Passed to DefDriverProc with the five arguments unchanged, and its
    // answer returned.
    bool routed;
};

Answer Send(DWORD_PTR id, UINT message, LPARAM lParam1, LPARAM lParam2) {
    std::vector<fakes::DriverCall>& calls = fakes::DefDriverProcCalls();
    calls.clear();
    const LRESULT value = DriverProc(id, nullptr, message, lParam1, lParam2);
    if (TraceOperations) std::fprintf(stderr, "  message 0x%04x answers %ld\n", message, static_cast<long>(value));
    Require(calls.size() <= 1, "DefDriverProc is called at most once a message");
    bool routed = false;
    if (calls.size() == 1) {
        const fakes::DriverCall& call = calls.front();
        Require(call.driverId == id && call.driver == nullptr && call.message == message &&
                    call.lParam1 == lParam1 && call.lParam2 == lParam2 && value == DefDriverAnswer,
                "DefDriverProc gets the message unchanged and its answer is returned");
        routed = true;
    }
    calls.clear();
    return {value, routed};
}

struct Slot {
    DWORD_PTR id = 0;
    bool active = false;
    // What the output header the sequence began with describes.
    std::int64_t sequenceOutputBytes = 0;
    BITMAPINFOHEADER sequenceOutput{};
};

struct FrameFields {
    std::uint8_t sourceRef = 0;
    std::uint8_t destinationRef = 0;
    std::uint8_t nulls = 0;
    DWORD flags = 0;
    Rectangles rectangles;
};

constexpr std::uint8_t NullRecord = 1, NullSourceBits = 2, NullDestinationBits = 4;

class Session {
public:
    explicit Session(ByteReader& input) : input_(input) {
        fakes::ResetDriverFakes();
        fakes::SetDefDriverProcAnswer(DefDriverAnswer);
    }
    ~Session() { CloseAll(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Run() {
        const std::uint8_t settings = input_.U8();
        level_ = static_cast<zodazi::CpuLevel>(settings % 3);
        if (level_ > zodazi::DetectedCpuLevel()) level_ = zodazi::DetectedCpuLevel();
        zodazi::AdapterQuirkFlag = (settings >> 2) & 1;
        for (operationIndex = 0; !input_.AtEnd(); ++operationIndex) RunOperation(input_.U8());
        operationName = "end of input";
    }

private:
    ByteReader& input_;
    // The level every instance this input opens converts at.
    zodazi::CpuLevel level_ = zodazi::CpuLevel::Scalar;
    Slot slots_[SlotCount];
    BITMAPINFOHEADER headers_[HeaderCount]{};

    static bool IsReference(std::uint8_t ref) { return (ref & 7) < HeaderCount; }
    const BITMAPINFOHEADER* Referenced(std::uint8_t ref) const {
        return IsReference(ref) ? &headers_[ref & 7] : nullptr;
    }
    // What the driver wrote into a header goes back into the pool, as it
    // would stay in a caller's own record.
    void WriteBack(std::uint8_t ref, const HeaderArgument& header) {
        if (IsReference(ref)) headers_[ref & 7] = *header.get();
    }

    static DWORD_PTR Target(const Slot& slot, std::uint8_t variant) {
        if (slot.id) return slot.id;
        return variant & 1 ? LibraryId : 0;
    }

    void RunOperation(std::uint8_t code) {
        const auto operation = static_cast<Operation>(code & 0x0F);
        Slot& slot = slots_[(code >> 4) & 3];
        const std::uint8_t variant = code >> 6;
        operationName = OperationNames[code & 0x0F];
        if (TraceOperations) std::fprintf(stderr, "%zu %s slot %d\n", operationIndex, operationName, (code >> 4) & 3);
        switch (operation) {
            case Operation::SetHeader: {
                const std::uint8_t index = input_.U8() & (HeaderCount - 1);
                input_.Bytes(&headers_[index], sizeof(BITMAPINFOHEADER));
                break;
            }
            case Operation::Open: Open(slot); break;
            case Operation::Close: Close(slot, variant); break;
            case Operation::GetInfo: GetInfo(slot, variant); break;
            case Operation::Query: Query(slot, variant); break;
            case Operation::QueryEx: QueryEx(slot, variant); break;
            case Operation::GetFormat: GetFormat(slot, variant); break;
            case Operation::Begin: Begin(slot, variant); break;
            case Operation::BeginEx: BeginEx(slot, variant); break;
            case Operation::Frame: RunFrame(slot, variant, ReadFrameFields(), false); break;
            case Operation::FrameEx: RunFrame(slot, variant, ReadExFields(), true); break;
            case Operation::End: End(slot, variant); break;
            case Operation::Fixed: Fixed(slot, variant); break;
            case Operation::Raw: Raw(slot, variant); break;
            case Operation::FrameBurst: {
                const int count = input_.U8() % 8 + 1;
                const FrameFields fields = ReadFrameFields();
                for (int i = 0; i < count; ++i) RunFrame(slot, variant, fields, false);
                break;
            }
            case Operation::CloseAll: CloseAll(); break;
        }
    }

    FrameFields ReadFrameFields() {
        FrameFields fields;
        fields.sourceRef = input_.U8();
        fields.destinationRef = input_.U8();
        fields.nulls = input_.U8();
        fields.flags = input_.U32();
        return fields;
    }

    FrameFields ReadExFields() {
        FrameFields fields = ReadFrameFields();
        Rectangles& r = fields.rectangles;
        r.xSrc = input_.I32();
        r.ySrc = input_.I32();
        r.dxSrc = input_.I32();
        r.dySrc = input_.I32();
        r.xDst = input_.I32();
        r.yDst = input_.I32();
        r.dxDst = input_.I32();
        r.dyDst = input_.I32();
        return fields;
    }

    static ICDECOMPRESSEX ExRecord(const FrameFields& fields, BITMAPINFOHEADER* source, void* sourceBits,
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

    // Pixels a query or begin is handed: any access faults.
    static void* UntouchableBits(bool null) {
        return null ? nullptr : reinterpret_cast<void*>(NoAccessAddress());
    }

    // What an EX query or begin hands the driver: the pool's headers, and a
    // record whose pixels no access may touch, or a null in its place.
    struct ExHeaderCall {
        ExHeaderCall(const Session& session, const FrameFields& read)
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

    void Open(Slot& slot) {
        const std::uint8_t flags = input_.U8();
        const DWORD type = input_.U32();
        const DWORD handler = input_.U32();
        if (flags & 1) {
            const Answer answer = Send(0, DRV_OPEN, 0, 0);
            Require(!answer.routed && static_cast<DWORD_PTR>(answer.value) == LibraryId,
                    "an open without a record answers -1");
            return;
        }
        if (slot.id) return;
        ICOPEN open{};
        open.dwSize = sizeof(open);
        open.fccType = type;
        open.fccHandler = handler;
        open.dwError = UntouchedError;
        const RecordArgument<ICOPEN> record(open);
        const Answer answer = Send(0, DRV_OPEN, NoAccessAddress(), record.arg());
        Require(!answer.routed, "an open is answered by the driver");
        if (type != ICTYPE_VIDEO) {
            Require(answer.value == 0 && record.bytes().Unchanged(), "an open of another type fails, dwError untouched");
            return;
        }
        std::vector<std::uint8_t> expected = record.bytes().before();
        const LRESULT ok = ICERR_OK;
        std::memcpy(expected.data() + offsetof(ICOPEN, dwError), &ok, sizeof(ok));
        Require(answer.value != 0 && static_cast<DWORD_PTR>(answer.value) != LibraryId,
                "an open of type vidc names an instance");
        Require(std::memcmp(record.get(), expected.data(), expected.size()) == 0 &&
                    record.bytes().SurroundingsIntact(),
                "an open writes only dwError, ICERR_OK");
        slot = Slot{};
        slot.id = static_cast<DWORD_PTR>(answer.value);
        reinterpret_cast<zodazi::DecoderInstance*>(slot.id)->kernelLevel = level_;
    }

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

    void CloseAll() {
        for (Slot& slot : slots_)
            if (slot.id) Close(slot, 0);
    }

    void GetInfo(const Slot& slot, std::uint8_t variant) {
        const std::uint8_t flags = input_.U8();
        const std::uint16_t size = input_.U16();
        const DWORD_PTR id = Target(slot, variant);
        if (flags & 1) {
            const Answer answer = Send(id, ICM_GETINFO, 0, size);
            Require(slot.id ? !answer.routed && answer.value == static_cast<LRESULT>(InfoBytes) : answer.routed,
                    "a description without a buffer answers its size");
            return;
        }
        // Rounded up so that the record stays aligned against its page.
        const CallerBytes info((std::size_t{size} + 3) / 4 * 4, nullptr, 0);
        const Answer answer = Send(id, ICM_GETINFO, reinterpret_cast<LPARAM>(info.data()), size);
        if (!slot.id) {
            Require(answer.routed && info.Unchanged(), "a description without an instance is DefDriverProc's");
        } else if (size < InfoBytes) {
            Require(!answer.routed && answer.value == 0 && info.Unchanged(),
                    "a description into a short buffer answers 0 and writes nothing");
        } else {
            const std::vector<std::uint8_t> expected = DescribedInfo(info.before());
            Require(!answer.routed && answer.value == static_cast<LRESULT>(InfoBytes) &&
                        std::memcmp(info.data(), expected.data(), expected.size()) == 0 && info.SurroundingsIntact(),
                    "a description fills the fields and only them");
        }
    }

    // The answer and the writes of a query, plain or EX.
    static void CheckQuery(const Slot& slot, const Answer& answer, const HeaderArgument& source,
                           const HeaderArgument& destination, const Rectangles& rectangles, bool recordGiven) {
        Require(source.Unchanged() && destination.Unchanged(), "a query writes no header");
        if (!slot.id) {
            Require(answer.routed, "a query without an instance is DefDriverProc's");
            return;
        }
        Require(!answer.routed && IsQueryAnswer(answer.value), "a query answers OK, BADFORMAT or BADPARAM");
        if (answer.value != ICERR_OK) return;
        Require(recordGiven, "a query without its record fails");
        Require(destination.get() ? PairAdmissible(source.Before(), destination.Before(), rectangles)
                                  : InputAdmissible(source.Before(), rectangles),
                "a query passes only formats the driver converts");
    }

    void Query(const Slot& slot, std::uint8_t variant) {
        const HeaderArgument source(Referenced(input_.U8()));
        const HeaderArgument destination(Referenced(input_.U8()));
        const Answer answer = Send(Target(slot, variant), ICM_DECOMPRESS_QUERY, source.arg(), destination.arg());
        CheckQuery(slot, answer, source, destination, Rectangles{}, true);
    }

    void QueryEx(const Slot& slot, std::uint8_t variant) {
        const ExHeaderCall call(*this, ReadExFields());
        const Answer answer = call.Send(Target(slot, variant), ICM_DECOMPRESSEX_QUERY);
        Require(call.record.bytes().Unchanged(), "a query writes nothing into its record");
        CheckQuery(slot, answer, call.source, call.destination, call.fields.rectangles, call.recordGiven);
    }

    void GetFormat(const Slot& slot, std::uint8_t variant) {
        const HeaderArgument input(Referenced(input_.U8()));
        const std::uint8_t outputRef = input_.U8();
        // The caller allocates what the size answer said: 40 bytes.
        std::unique_ptr<CallerBytes> output;
        if (IsReference(outputRef))
            output = std::make_unique<CallerBytes>(sizeof(BITMAPINFOHEADER), Referenced(outputRef),
                                                   sizeof(BITMAPINFOHEADER));
        const Answer answer = Send(Target(slot, variant), ICM_DECOMPRESS_GET_FORMAT, input.arg(),
                                   output ? reinterpret_cast<LPARAM>(output->data()) : 0);
        Require(input.Unchanged(), "a proposal leaves the input header alone");
        if (!slot.id) {
            Require(answer.routed && (!output || output->Unchanged()), "a proposal without an instance is DefDriverProc's");
            return;
        }
        Require(!answer.routed, "a proposal is answered by the driver");
        if (!input.Before() || !IsInputLayout(input.Before()->biCompression)) {
            Require(answer.value == ICERR_BADFORMAT && (!output || output->Unchanged()),
                    "no proposal for an input the driver does not take");
            return;
        }
        if (!output) {
            Require(answer.value == static_cast<LRESULT>(sizeof(BITMAPINFOHEADER)), "the proposal's size is 40");
            return;
        }
        const std::optional<BITMAPINFOHEADER> proposal = Proposal(*input.Before());
        if (!proposal) {
            Require(answer.value == ICERR_BADFORMAT && output->Unchanged(),
                    "no proposal for an image whose size does not fit");
            return;
        }
        Require(answer.value == ICERR_OK && std::memcmp(output->data(), &*proposal, sizeof(*proposal)) == 0 &&
                    output->SurroundingsIntact(),
                "the proposal is the input as 24-bit RGB of its size");
        std::memcpy(&headers_[outputRef & 7], output->data(), sizeof(BITMAPINFOHEADER));
    }

    // What a successful begin, explicit or the one a frame on an idle
    // instance runs, must have seen and written.
    static void CheckBegun(const HeaderArgument& source, const HeaderArgument& destination,
                           const Rectangles& rectangles) {
        Require(PairAdmissible(source.Before(), destination.Before(), rectangles),
                "a sequence begins only for formats the driver converts");
        const std::optional<BITMAPINFOHEADER> completed = CompletedOutput(*destination.Before());
        Require(completed && std::memcmp(destination.get(), &*completed, sizeof(*completed)) == 0 &&
                    destination.TailIntact(),
                "a begin writes only a missing biSizeImage, the image's size");
    }

    void CheckBegin(Slot& slot, const Answer& answer, const HeaderArgument& source,
                    const HeaderArgument& destination, const Rectangles& rectangles, bool recordGiven) {
        Require(source.Unchanged(), "a begin leaves the input header alone");
        if (!slot.id) {
            Require(answer.routed && destination.Unchanged(), "a begin without an instance is DefDriverProc's");
            return;
        }
        Require(!answer.routed && IsQueryAnswer(answer.value), "a begin answers OK, BADFORMAT or BADPARAM");
        if (answer.value != ICERR_OK) {
            Require(destination.Unchanged(), "a refused begin writes nothing");
            return;
        }
        Require(recordGiven, "a begin without its record fails");
        CheckBegun(source, destination, rectangles);
        slot.active = true;
        slot.sequenceOutputBytes = OutputImageBytes(destination.Before());
        slot.sequenceOutput = *destination.Before();
    }

    void Begin(Slot& slot, std::uint8_t variant) {
        const std::uint8_t sourceRef = input_.U8(), destinationRef = input_.U8();
        const HeaderArgument source(Referenced(sourceRef));
        const HeaderArgument destination(Referenced(destinationRef));
        const Answer answer = Send(Target(slot, variant), ICM_DECOMPRESS_BEGIN, source.arg(), destination.arg());
        CheckBegin(slot, answer, source, destination, Rectangles{}, true);
        WriteBack(destinationRef, destination);
    }

    void BeginEx(Slot& slot, std::uint8_t variant) {
        const ExHeaderCall call(*this, ReadExFields());
        const Answer answer = call.Send(Target(slot, variant), ICM_DECOMPRESSEX_BEGIN);
        Require(call.record.bytes().Unchanged(), "a begin writes nothing into its record");
        CheckBegin(slot, answer, call.source, call.destination, call.fields.rectangles, call.recordGiven);
        WriteBack(call.fields.destinationRef, call.destination);
    }

    void RunFrame(Slot& slot, std::uint8_t variant, const FrameFields& fields, bool ex) {
        const HeaderArgument source(Referenced(fields.sourceRef));
        const HeaderArgument destination(Referenced(fields.destinationRef));
        const bool inSequence = slot.id && slot.active;
        // The caller owns the source its header describes (no more than its
        // biSizeImage says), and the output image of the frame's own output
        // header, or without one of the header its sequence began with.
        const PixelArgument sourceBits(SourceBufferBytes(source.Before()), fields.nulls & NullSourceBits,
                                       static_cast<std::uint32_t>(operationIndex));
        const PixelArgument destinationBits(
            destination.Before() ? OutputImageBytes(destination.Before())
                                 : inSequence ? slot.sequenceOutputBytes : 0,
            fields.nulls & NullDestinationBits, static_cast<std::uint32_t>(operationIndex) + 1);

        std::unique_ptr<CallerBytes> record;
        if (ex) {
            const ICDECOMPRESSEX value =
                ExRecord(fields, source.get(), sourceBits.get(), destination.get(), destinationBits.get());
            record = std::make_unique<CallerBytes>(sizeof(value), &value, sizeof(value));
        } else {
            ICDECOMPRESS value{};
            value.dwFlags = fields.flags;
            value.lpbiInput = source.get();
            value.lpInput = sourceBits.get();
            value.lpbiOutput = destination.get();
            value.lpOutput = destinationBits.get();
            record = std::make_unique<CallerBytes>(sizeof(value), &value, sizeof(value));
        }
        const bool recordGiven = !(fields.nulls & NullRecord);
        const Answer answer =
            Send(Target(slot, variant), ex ? ICM_DECOMPRESSEX : ICM_DECOMPRESS,
                 recordGiven ? reinterpret_cast<LPARAM>(record->data()) : 0, static_cast<LPARAM>(record->size()));

        Require(source.Unchanged() && sourceBits.Unchanged() && record->Unchanged(),
                "a frame writes neither its source nor its record");
        Require(destinationBits.SurroundingsIntact(), "a frame writes nothing around its output");
        if (!slot.id) {
            Require(answer.routed && destination.Unchanged() && destinationBits.Unchanged(),
                    "a frame without an instance is DefDriverProc's");
            return;
        }
        Require(!answer.routed && IsQueryAnswer(answer.value), "a frame answers OK, BADFORMAT or BADPARAM");
        if (answer.value != ICERR_OK) {
            Require(destination.Unchanged() && destinationBits.Unchanged(), "a refused frame writes nothing");
        } else {
            Require(recordGiven && source.get() && sourceBits.get() && destinationBits.get(),
                    "a frame without its record, source header or pixels converts nothing");
            Require(!I420FrameShort(source.Before()), "an I420 frame shorter than its biSizeImage converts nothing");
            Require(!inSequence || !destination.Before() ||
                        FrameMatchesSequence(*source.Before(), *destination.Before(), slot.sequenceOutput),
                    "a frame in a sequence converts only into the output the sequence began with");
            if (inSequence)
                Require(destination.Unchanged(), "a frame in a sequence leaves the output header alone");
            else
                CheckBegun(source, destination, fields.rectangles);
        }
        WriteBack(fields.destinationRef, destination);
    }

    void End(Slot& slot, std::uint8_t variant) {
        const UINT message = variant & 1 ? ICM_DECOMPRESSEX_END : ICM_DECOMPRESS_END;
        const Answer answer = Send(Target(slot, variant), message, NoAccessAddress(), NoAccessAddress());
        if (!slot.id) {
            Require(answer.routed, "an end without an instance is DefDriverProc's");
            return;
        }
        Require(!answer.routed && answer.value == (slot.active ? ICERR_OK : ICERR_ERROR),
                "an end answers OK in a sequence and ERROR outside one");
        slot.active = false;
    }

    void Fixed(const Slot& slot, std::uint8_t variant) {
        const driver_test::FixedAnswer& fixed =
            driver_test::FixedAnswers[input_.U8() % std::size(driver_test::FixedAnswers)];
        const Answer answer = Send(Target(slot, variant), fixed.message, NoAccessAddress(), NoAccessAddress());
        Require(slot.id ? !answer.routed && answer.value == fixed.answer : answer.routed,
                "a message with a fixed answer gets it, reading neither parameter");
    }

    void Raw(const Slot& slot, std::uint8_t variant) {
        const UINT message = input_.U32();
        if (HasOwnOperation(message)) return;
        const Answer answer = Send(Target(slot, variant), message, NoAccessAddress(), NoAccessAddress());
        if (message >= DRV_LOAD && message <= DRV_REMOVE)
            Require(!answer.routed && (answer.value == 0 || answer.value == 1), "a driver message answers 0 or 1");
        else if (!slot.id || message < DRV_USER)
            Require(answer.routed, "an unnamed driver-range message goes to DefDriverProc");
        else
            Require(!answer.routed && (answer.value == 0 || answer.value == ICERR_UNSUPPORTED ||
                                       answer.value == ICERR_BADFORMAT),
                    "an ICM message the driver does not serve gets a fixed answer");
    }
};

}  // namespace

void RunInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    Session session(input);
    session.Run();
}

}  // namespace fuzz
