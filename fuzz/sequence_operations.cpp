// The operations of the decompression sequence: begins, frames and ends.
#include <cstring>
#include <memory>
#include <optional>

#include "fuzz/caller_memory.h"
#include "fuzz/driver_calls.h"
#include "fuzz/expected_answers.h"
#include "fuzz/operations.h"

namespace fuzz {

namespace {

// What a successful begin, explicit or the one a frame on an idle
// instance runs, must have written.
void CheckBegun(const HeaderArgument& destination) {
    // Runs only after an answer of ICERR_OK that the judge expected too, so an output header is
    // there to dereference. An empty result means that the begin accepted an image whose size does
    // not fit, and fails the check. Bytes behind the 40-byte record must be intact as well.
    const std::optional<BITMAPINFOHEADER> completed = CompletedOutput(*destination.Before());
    Require(completed && std::memcmp(destination.get(), &*completed, sizeof(*completed)) == 0 &&
                destination.TailIntact(),
            "a begin writes only a missing biSizeImage, the image's size");
}

// Shared by the plain and EX begins. It is the one place that marks a slot as being in a sequence,
// and what it stores there is what RunFrame and End later judge by.
void CheckBegin(Slot& slot, const Answer& answer, const HeaderArgument& source,
                const HeaderArgument& destination, const Rectangles& rectangles, bool recordGiven) {
    Require(source.Unchanged(), "a begin leaves the input header alone");
    if (!slot.id) {
        Require(answer.routed && destination.Unchanged(), "a begin without an instance is DefDriverProc's");
        return;
    }
    const LRESULT expected =
        recordGiven ? BeginAnswer(source.Before(), destination.Before(), rectangles) : LRESULT{ICERR_BADPARAM};
    Require(!answer.routed && answer.value == expected, "a begin answers as the rules of the formats say");
    // The slot is left as it was: a refused begin does not end a sequence that is already running,
    // and its frames are still judged by the earlier output.
    if (answer.value != ICERR_OK) {
        Require(destination.Unchanged(), "a refused begin writes nothing");
        return;
    }
    CheckBegun(destination);
    slot.active = true;
    // Keeps the output header as it was sent, before a missing biSizeImage was completed. The
    // buffer size on the next line comes from the same header, so a biSizeImage of 0 there does
    // not limit it.
    slot.begun = {source.Before()->biCompression, *destination.Before()};
    slot.sequenceOutputBytes = OutputBufferBytes(destination.Before());
}

}  // namespace

void Begin(SessionState& s, Slot& slot, std::uint8_t variant) {
    const std::uint8_t sourceRef = s.input.U8(), destinationRef = s.input.U8();
    // Both references may name the same pool record. Each gets an argument of its own, so the
    // source can be required unchanged while the destination is completed.
    const HeaderArgument source(s.Referenced(sourceRef));
    const HeaderArgument destination(s.Referenced(destinationRef));
    const Answer answer = Send(Target(slot, variant), ICM_DECOMPRESS_BEGIN, source.arg(), destination.arg());
    CheckBegin(slot, answer, source, destination, Rectangles{}, true);
    // Comes after the checks, so the pool takes back only a header that has passed them.
    s.WriteBack(destinationRef, destination);
}

void BeginEx(SessionState& s, Slot& slot, std::uint8_t variant) {
    const ExHeaderCall call(s, s.ReadExFields());
    const Answer answer = call.Send(Target(slot, variant), ICM_DECOMPRESSEX_BEGIN);
    Require(call.record.bytes().Unchanged(), "a begin writes nothing into its record");
    // The rectangles matter here, unlike in the plain begin, which asks with the default ones for
    // the whole image.
    CheckBegin(slot, answer, call.source, call.destination, call.fields.rectangles, call.recordGiven);
    s.WriteBack(call.fields.destinationRef, call.destination);
}

void RunFrame(SessionState& s, Slot& slot, std::uint8_t variant, const FrameFields& fields, bool ex) {
    const HeaderArgument source(s.Referenced(fields.sourceRef));
    const HeaderArgument destination(s.Referenced(fields.destinationRef));
    // Taken before the message is sent, because it decides both how large the output buffer is and
    // which answer is right. An empty slot is never in a sequence.
    const bool inSequence = slot.id && slot.active;
    // The caller owns the source its header describes and the output image
    // of the frame's own output header, or without one of the header its
    // sequence began with: no more of either than a nonzero biSizeImage says.
    const PixelArgument sourceBits(SourceBufferBytes(source.Before()), fields.nulls & NullSourceBits,
                                   static_cast<std::uint32_t>(OperationIndex()));
    // With neither an output header nor a sequence there is nothing to size the image by, so the
    // caller owns 0 bytes.
    const PixelArgument destinationBits(
        destination.Before() ? OutputBufferBytes(destination.Before())
                             : inSequence ? slot.sequenceOutputBytes : 0,
        fields.nulls & NullDestinationBits, static_cast<std::uint32_t>(OperationIndex()) + 1);

    std::unique_ptr<CallerBytes> record;
    // The record is built last because it holds the addresses of the headers and pixels. An absent
    // one goes in as the null pointer that get() returns.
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
    // The record is built even when the message will carry a null in its place. Its size is still
    // passed, and the check that it was not written works the same in both cases.
    const bool recordGiven = !(fields.nulls & NullRecord);
    const Answer answer =
        Send(Target(slot, variant), ex ? ICM_DECOMPRESSEX : ICM_DECOMPRESS,
             recordGiven ? reinterpret_cast<LPARAM>(record->data()) : 0, static_cast<LPARAM>(record->size()));

    Require(source.Unchanged() && sourceBits.Unchanged() && record->Unchanged(),
            "a frame writes neither its source nor its record");
    // Only the surroundings can be checked for every frame, since a successful one writes inside
    // the block. The refused and routed cases below require the inside to be unchanged too.
    Require(destinationBits.SurroundingsIntact(), "a frame writes nothing around its output");
    if (!slot.id) {
        Require(answer.routed && destination.Unchanged() && destinationBits.Unchanged(),
                "a frame without an instance is DefDriverProc's");
        return;
    }
    // The judge is told about the pixels by the pointers that were really sent, not by the null
    // flags. A null in place of the begun sequence makes it judge the frame as one that begins and
    // ends its own.
    const LRESULT expected =
        recordGiven ? FrameAnswer(source.Before(), destination.Before(), fields.rectangles,
                                  {sourceBits.get() != nullptr, destinationBits.get() != nullptr},
                                  inSequence ? &slot.begun : nullptr)
                    : LRESULT{ICERR_BADPARAM};
    Require(!answer.routed && answer.value == expected, "a frame answers as the rules of the formats say");
    // A frame on an idle instance has run a begin, so its output header may have been completed
    // and is held to the same rule as after an explicit one. In a sequence that was done earlier,
    // and the header must stay as it is. The slot is not marked active in either case, so the next
    // frame on an idle instance is idle again.
    if (answer.value != ICERR_OK)
        Require(destination.Unchanged() && destinationBits.Unchanged(), "a refused frame writes nothing");
    else if (inSequence)
        Require(destination.Unchanged(), "a frame in a sequence leaves the output header alone");
    else
        CheckBegun(destination);
    s.WriteBack(fields.destinationRef, destination);
}

// Either message ends a sequence, whichever kind of begin started it, because the slot keeps one
// flag for both. The parameters are addresses that must not be read.
void End(Slot& slot, std::uint8_t variant) {
    const UINT message = variant & 1 ? ICM_DECOMPRESSEX_END : ICM_DECOMPRESS_END;
    const Answer answer = Send(Target(slot, variant), message, NoAccessAddress(), NoAccessAddress());
    if (!slot.id) {
        Require(answer.routed, "an end without an instance is DefDriverProc's");
        return;
    }
    // The expected answer uses the flag from before the end, so the first of two ends in a row
    // must give ICERR_OK and the second ICERR_ERROR. The flag may be cleared only after this
    // check.
    Require(!answer.routed && answer.value == (slot.active ? ICERR_OK : ICERR_ERROR),
            "an end answers OK in a sequence and ERROR outside one");
    slot.active = false;
}

}  // namespace fuzz
