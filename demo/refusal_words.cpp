/*
 * Puts a refusal by the driver into words. The driver gives only a code, so WhyRefused works out
 * the reason itself, testing the header against the conversion table's limits, and AnswerName adds
 * the code's name at the end. SizeReason returns the first rule that is broken, so the order of
 * its tests decides which reason is reported when several apply.
 */
#include "demo/refusal_words.h"

#include "client/client_formats.h"
#include <cstdint>

#include "converters/conversion_table.h"

namespace play {

namespace {

struct NamedAnswer {
    LRESULT answer;
    const char* name;
};

constexpr NamedAnswer AnswerNames[] = {
    {ICERR_OK, "ICERR_OK"},
    {ICERR_UNSUPPORTED, "ICERR_UNSUPPORTED"},
    {ICERR_BADFORMAT, "ICERR_BADFORMAT"},
    {ICERR_MEMORY, "ICERR_MEMORY"},
    {ICERR_INTERNAL, "ICERR_INTERNAL"},
    {ICERR_BADFLAGS, "ICERR_BADFLAGS"},
    {ICERR_BADPARAM, "ICERR_BADPARAM"},
    {ICERR_BADSIZE, "ICERR_BADSIZE"},
    {ICERR_BADHANDLE, "ICERR_BADHANDLE"},
    {ICERR_CANTUPDATE, "ICERR_CANTUPDATE"},
    {ICERR_ABORT, "ICERR_ABORT"},
    {ICERR_ERROR, "ICERR_ERROR"},
    {ICERR_BADBITDEPTH, "ICERR_BADBITDEPTH"},
    {ICERR_BADIMAGESIZE, "ICERR_BADIMAGESIZE"},
};

// Why a layout's frames pair their pixels: each chroma sample it stores
// serves two pixels of a row, or a 2x2 block.
std::string Shared(zodazi::InputLayout layout) {
    // A layout without a case here gets an empty explanation.
    switch (layout) {
        case zodazi::InputLayout::Yuy2: return "YUY2 pairs share their colour";
        case zodazi::InputLayout::I420: return "I420 shares each colour sample among 2x2 pixels";
    }
    return std::string();
}

// Called only once the remainder is known not to be 0, so for a multiple of 2 the number is
// certainly odd.
std::string Multiple(int multiple) {
    return multiple == 2 ? "is odd" : "is not a multiple of " + std::to_string(multiple);
}

// Takes long long so that the picture size below is multiplied in 64 bits.
std::string SizeReason(const zodazi::InputFormat& format, long long width, long long height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    if (width <= 0) return "its width, " + w + ", is no number of pixels";
    if (height == 0) return "its height is 0";
    // Zero and negative heights are dealt with before the remainder and limit tests, which can
    // then assume a positive size.
    if (height < 0) return "its height, " + h + ", is negative: zodazi takes " + format.name +
                           " frames of a positive height only";
    if (width % 2 != 0) return "its width, " + w + ", is odd: " + Shared(format.layout);
    // With a chromaHeight of 1 this never applies; with 2, a height of 47 is reported as odd.
    if (height % format.chromaHeight != 0)
        return "its height, " + h + ", " + Multiple(format.chromaHeight) + ": " + Shared(format.layout);
    if (width > format.maxWidth)
        return "its width, " + w + ", is more than the " + std::to_string(format.maxWidth) + " pixels of the widest " +
               format.name + " frame zodazi decodes";
    if (height > format.maxHeight)
        return "its height, " + h + ", is more than the " + std::to_string(format.maxHeight) + " rows of the highest " +
               format.name + " frame zodazi decodes";
    // One output whose picture fits is enough to rule out size as the reason, and the general
    // sentence is returned. Rows of 90000 bytes times 30000 rows make 2700000000, above INT32_MAX
    // (2147483647), so such an output does not fit.
    for (const zodazi::Conversion& conversion : zodazi::Conversions)
        if (conversion.input == format.layout &&
            height * zodazi::BitmapRowBytes(conversion.PixelBytes(), width) <= INT32_MAX)
            return std::string("zodazi refuses its format, ") + format.name + " " + w + "x" + h +
                   ", for a reason the player cannot name";
    return "its frames, " + w + "x" + h + ", are too large: no picture of them fits in 2 GiB";
}

}  // namespace

std::string AnswerName(LRESULT answer) {
    for (const NamedAnswer& named : AnswerNames)
        if (named.answer == answer) return named.name;
    // A code outside the table is still reported, by its number.
    return "an answer that is no ICERR code, " + std::to_string(static_cast<long long>(answer));
}

std::string WhyRefused(const BITMAPINFOHEADER& input, LRESULT answer) {
    // Null for a compression the table does not hold; the last branch below may dereference it
    // only because the one before has caught that.
    const zodazi::InputFormat* format = zodazi::InputFormatOf(input.biCompression);
    std::string reason;
    // The driver reads nothing of a header past its biSize, so a short one
    // is refused before anything it would describe.
    if (input.biSize < sizeof(BITMAPINFOHEADER))
        reason = "its format's biSize, " + std::to_string(input.biSize) + ", is less than the " +
                 std::to_string(sizeof(BITMAPINFOHEADER)) + " bytes of a BITMAPINFOHEADER, which zodazi reads whole";
    else if (!format)
        reason = "zodazi does not decode its video (" + client::InputText(input) + ", " +
                 std::to_string(input.biBitCount) + " bits a pixel)";
    else
        reason = SizeReason(*format, input.biWidth, input.biHeight);
    return reason + " (" + AnswerName(answer) + ")";
}

}  // namespace play
