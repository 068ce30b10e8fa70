// Format negotiation: the input check, the query and the proposed output.
#include <cstdint>
#include <cstring>
#include <optional>

#include "driver/caller_headers.h"
#include "driver/decoder_instance.h"
#include "driver/frame_limits.h"

namespace zodazi {

namespace {

constexpr DWORD OutputHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr WORD ProposedBitCount = 24;

// Whether some conversion of the input's layout serves a frame of this size
// into an image whose byte count fits: what an input alone is judged by, so
// that a client locating a decoder for the input is never sent here with a
// frame no converter serves.
bool SomeOutputServes(const InputFormat& input, std::int64_t width, std::int64_t rows) {
    if (!input.Serves(width, rows)) return false;
    for (const Conversion& conversion : Conversions)
        if (conversion.input == input.layout && ImageBytes(rows, width, conversion.bitCount)) return true;
    return false;
}

// The proposal's image size, when the input's frame is served and its 24-bit
// image fits; the proposal and the question for its size refuse alike.
std::optional<std::int32_t> ProposedImageBytes(const BITMAPINFOHEADER& input) {
    const std::int64_t rows = Magnitude(input.biHeight);
    if (!InputFormatOf(input.biCompression)->Serves(input.biWidth, rows)) return std::nullopt;
    return ImageBytes(rows, input.biWidth, ProposedBitCount);
}

}  // namespace

LRESULT DecoderInstance::CheckInputFormat(const BITMAPINFOHEADER* input) {
    if (input && HoldsWholeRecord(*input) && InputFormatOf(input->biCompression)) return ICERR_OK;
    return ICERR_BADFORMAT;
}

LRESULT DecoderInstance::DecompressQuery(const DecompressRequest& request) const {
    const BITMAPINFOHEADER* source = request.source;
    if (CheckInputFormat(source) != ICERR_OK) return ICERR_BADFORMAT;
    const InputFormat& input = *InputFormatOf(source->biCompression);

    if (!SourceRectangleWhole(request)) return ICERR_BADPARAM;

    const BITMAPINFOHEADER* destination = request.destination;
    if (!destination)
        return SomeOutputServes(input, source->biWidth, Magnitude(source->biHeight)) ? ICERR_OK : ICERR_BADFORMAT;
    if (!HoldsWholeRecord(*destination)) return ICERR_BADFORMAT;

    const std::int64_t rows = Magnitude(destination->biHeight);
    if (!DestinationRectangleWhole(request, destination->biWidth, rows)) return ICERR_BADPARAM;

    // Both rectangles are whole, so no scaling means equal sizes.
    if (destination->biSize != OutputHeaderSize || source->biWidth != destination->biWidth ||
        source->biHeight != rows)
        return ICERR_BADFORMAT;
    if (!PairConverted(input.layout, destination->biCompression, destination->biBitCount)) return ICERR_BADFORMAT;

    // Sizes no converter serves, images whose byte count overflows, and
    // buffers too small for the image.
    if (!input.Serves(destination->biWidth, rows)) return ICERR_BADFORMAT;
    const std::optional<std::int32_t> image = ImageBytes(rows, destination->biWidth, destination->biBitCount);
    if (!image || !SizeImageHoldsImage(*destination, *image)) return ICERR_BADFORMAT;
    return ICERR_OK;
}

LRESULT DecoderInstance::DecompressGetFormat(const BITMAPINFOHEADER* input, BITMAPINFOHEADER* output) {
    if (CheckInputFormat(input) != ICERR_OK) return ICERR_BADFORMAT;
    const std::optional<std::int32_t> sizeImage = ProposedImageBytes(*input);
    if (!sizeImage) return ICERR_BADFORMAT;
    if (!output) return OutputHeaderSize;

    // A plain header that the query and the begin take as it stands: an
    // input's biSize of 108 or 124 copied would be refused, and a colour
    // table announced by a copied biClrUsed was never written, yet clients
    // place the pixels after it.
    std::memmove(output, input, sizeof(BITMAPINFOHEADER));
    output->biSize = OutputHeaderSize;
    output->biBitCount = ProposedBitCount;
    output->biCompression = BI_RGB;
    output->biSizeImage = static_cast<DWORD>(*sizeImage);
    output->biClrUsed = 0;
    output->biClrImportant = 0;
    return ICERR_OK;
}

}  // namespace zodazi
