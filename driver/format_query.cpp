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
    if (!destination) return ICERR_OK;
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
    if (!output) return OutputHeaderSize;

    // Formed exactly: a product that wraps would propose a wrong size.
    const std::optional<std::int32_t> sizeImage = ImageBytes(Magnitude(input->biHeight), input->biWidth, 24);
    if (!sizeImage) return ICERR_BADFORMAT;

    std::memmove(output, input, sizeof(BITMAPINFOHEADER));
    output->biBitCount = 24;
    output->biCompression = BI_RGB;
    output->biSizeImage = static_cast<DWORD>(*sizeImage);
    return ICERR_OK;
}

}  // namespace zodazi
