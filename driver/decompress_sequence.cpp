// The decompression sequence: begin chooses the converter, each frame runs
// it (or the one its own headers ask for), end closes the sequence.

#include "converters/table_converters.h"
#include "driver/caller_headers.h"
#include "driver/decoder_instance.h"
#include "driver/frame_limits.h"

namespace zodazi {

namespace {

// A layout whose walk reads the whole frame needs a source biSizeImage (read
// as unsigned) of 0 or at least the frame: a smaller one names a buffer too
// short for it.
bool SourceComplete(const BITMAPINFOHEADER& source) {
    const InputFormat* input = InputFormatOf(source.biCompression);
    if (!input || !input->readsWholeFrame || source.biSizeImage == 0) return true;
    // A product of two 32-bit values. No frame has a negative size (the size
    // checks that follow refuse it), and one of 2^33 pixels or more outgrows
    // any biSizeImage.
    const std::int64_t pixels = static_cast<std::int64_t>(source.biWidth) * Magnitude(source.biHeight);
    if (pixels <= 0) return true;
    if (pixels >= std::int64_t{1} << 33) return false;
    return source.biSizeImage >= input->FrameBytes(source.biWidth, Magnitude(source.biHeight));
}

}  // namespace

LRESULT DecoderInstance::Admit(const DecompressRequest& request, Sequence& admitted) const {
    const LRESULT answer = DecompressQuery(request);
    if (answer != ICERR_OK) return answer;
    // An input alone passes the query but leaves no output to convert into.
    BITMAPINFOHEADER* destination = request.destination;
    if (!destination) return ICERR_BADFORMAT;

    // The query has bounded the image's byte count, so ImageBytes has a value.
    if (destination->biSizeImage == 0)
        destination->biSizeImage = static_cast<DWORD>(
            *ImageBytes(Magnitude(destination->biHeight), destination->biWidth, destination->biBitCount));
    admitted = SequenceOf(request);
    return ICERR_OK;
}

DecoderInstance::Sequence DecoderInstance::SequenceOf(const DecompressRequest& request) const {
    const BITMAPINFOHEADER& destination = *request.destination;
    Sequence chosen;
    // The query has admitted the pair, so the table holds its row.
    chosen.input = InputFormatOf(request.source->biCompression);
    chosen.converter = ConverterOf(*FindConversion(chosen.input->layout, destination.biCompression,
                                                   destination.biBitCount, settings.adapterQuirk,
                                                   destination.biHeight > 0));
    chosen.kernels = &SelectKernels(settings.rowLevel);
    chosen.width = destination.biWidth;
    chosen.rows = static_cast<std::int32_t>(Magnitude(destination.biHeight));
    chosen.compression = destination.biCompression;
    chosen.bitCount = destination.biBitCount;
    return chosen;
}

LRESULT DecoderInstance::DecompressBegin(const DecompressRequest& request) {
    Sequence admitted;
    const LRESULT answer = Admit(request, admitted);
    if (answer != ICERR_OK) return answer;
    sequence = admitted;
    active = 1;
    return ICERR_OK;
}

// A frame may be smaller than the sequence's image but not larger, and a
// destination header it carries must describe the output the begun converter
// writes, at the frame's own size, in a buffer large enough for it: its
// buffer is sized by that header. Its rectangles must be the whole images,
// by the query's rules: the converter writes the whole frame at the buffer's
// start.
LRESULT DecoderInstance::JudgeFrame(const DecompressRequest& request) const {
    const BITMAPINFOHEADER& source = *request.source;
    if (source.biCompression != sequence.input->fourcc || source.biWidth > sequence.width ||
        source.biHeight > sequence.rows || !sequence.input->Serves(source.biWidth, source.biHeight))
        return ICERR_BADFORMAT;
    const BITMAPINFOHEADER* destination = request.destination;
    if (destination) {
        if (!HoldsWholeRecord(*destination) || destination->biCompression != sequence.compression ||
            destination->biBitCount != sequence.bitCount || destination->biWidth != source.biWidth ||
            Magnitude(destination->biHeight) != source.biHeight)
            return ICERR_BADFORMAT;
        // The frame is no larger than the begun image, whose size fits.
        if (!SizeImageHoldsImage(*destination, *ImageBytes(source.biHeight, source.biWidth, sequence.bitCount)))
            return ICERR_BADFORMAT;
    }
    if (!SourceRectangleWhole(request) || !DestinationRectangleWhole(request, source.biWidth, source.biHeight))
        return ICERR_BADPARAM;
    return ICERR_OK;
}

LRESULT DecoderInstance::Decompress(const DecompressRequest& request) {
    if (!request.source || !request.sourceBits || !request.destinationBits) return ICERR_BADPARAM;
    const BITMAPINFOHEADER& source = *request.source;
    if (!HoldsWholeRecord(source) || !SourceComplete(source)) return ICERR_BADFORMAT;

    // A frame on an idle instance begins and ends a sequence of its own,
    // kept in the call: the instance is never anything but idle, also when
    // the caller's memory faults during the conversion and the host catches
    // the fault and carries on.
    Sequence frameSequence = sequence;
    LRESULT answer = active ? JudgeFrame(request) : Admit(request, frameSequence);
    // A frame that the begun converter may not serve, but whose own headers
    // the query takes as a pair, is converted by them, as on an idle
    // instance, and the sequence goes on: callers that begin with one output
    // and send every frame with another (DirectShow's AVI Decompressor
    // begins with its input format) get their frames. Its output header
    // sizes its buffer, as an idle frame's does; it is left as it came.
    if (answer != ICERR_OK && active && request.destination && DecompressQuery(request) == ICERR_OK) {
        frameSequence = SequenceOf(request);
        answer = ICERR_OK;
    }
    if (answer != ICERR_OK) return answer;

    frameSequence.converter(*frameSequence.kernels, static_cast<const std::uint8_t*>(request.sourceBits),
                            static_cast<std::uint8_t*>(request.destinationBits),
                            static_cast<std::int32_t>(source.biSizeImage), source.biWidth, source.biHeight);
    return ICERR_OK;
}

LRESULT DecoderInstance::DecompressEnd() {
    if (!active) return ICERR_ERROR;
    active = 0;
    return ICERR_OK;
}

}  // namespace zodazi
