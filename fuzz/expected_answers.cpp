#include "fuzz/expected_answers.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace fuzz {

namespace {

constexpr DWORD Yuy2 = 0x32595559;  // "YUY2"
constexpr DWORD I420 = 0x30323449;  // "I420"

constexpr InputLimits Inputs[] = {
    {Yuy2, 16, 2, 1, INT32_MAX, INT32_MAX, false},
    {I420, 12, 2, 2, 32760, 32766, true},
};

constexpr AcceptedPair AcceptedPairs[] = {
    {Yuy2, BI_RGB, 24}, {Yuy2, BI_RGB, 16}, {Yuy2, BI_BITFIELDS, 16}, {Yuy2, Yuy2, 16},
    {I420, BI_RGB, 24}, {I420, BI_RGB, 16},
};

const InputLimits* LimitsOf(DWORD compression) {
    for (const InputLimits& limits : Inputs)
        if (limits.compression == compression) return &limits;
    return nullptr;
}

bool Accepted(DWORD input, DWORD compression, WORD bitCount) {
    for (const AcceptedPair& pair : AcceptedPairs)
        if (pair.input == input && pair.compression == compression && pair.bitCount == bitCount) return true;
    return false;
}

std::int64_t Abs(std::int64_t value) { return value < 0 ? -value : value; }

bool FitsLong(std::int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// `rows` as the header gives it: a negative count is no frame.
bool Served(const InputLimits& limits, std::int64_t width, std::int64_t rows) {
    return width > 0 && width % limits.widthMultiple == 0 && rows > 0 && rows % limits.heightMultiple == 0 &&
           width <= limits.maxWidth && rows <= limits.maxRows;
}

// A bitmap row of an even width: its pixels' bytes rounded up to a multiple
// of 4.
std::int64_t PaddedRow(std::int64_t width, std::int64_t bitCount) { return (width * bitCount / 8 + 3) / 4 * 4; }

// The image bytes of a header at `bitCount` bits a pixel when they fit 32
// bits: padded bitmap rows for even widths, packed rows for any other. With a
// factor of at least one, a pixel count beyond 32 bits cannot fit either, and
// one within them keeps the product exact in 64.
std::optional<std::int64_t> ImageSize(const BITMAPINFOHEADER& header, std::int64_t bitCount) {
    const std::int64_t rows = Abs(header.biHeight);
    const std::int64_t pixels = rows * header.biWidth;
    if (!FitsLong(pixels)) return std::nullopt;
    const bool padded = header.biWidth > 0 && header.biWidth % 2 == 0;
    const std::int64_t bytes = padded ? rows * PaddedRow(header.biWidth, bitCount) : pixels * bitCount / 8;
    if (!FitsLong(bytes)) return std::nullopt;
    return bytes;
}

// A nonzero biSizeImage, read as unsigned, is the size of the caller's
// output buffer: it must hold the image.
bool RoomForImage(const BITMAPINFOHEADER& destination, std::int64_t image) {
    return destination.biSizeImage == 0 || destination.biSizeImage >= image;
}

// -1 stands for the whole width or height. The source's height is matched
// with its sign: a top-down source asked for with -1 is not whole.
bool SourceWhole(const BITMAPINFOHEADER& source, const Rectangles& r) {
    const std::int64_t dx = r.dxSrc == -1 ? source.biWidth : r.dxSrc;
    const std::int64_t dy = r.dySrc == -1 ? Abs(source.biHeight) : r.dySrc;
    return r.xSrc == 0 && r.ySrc == 0 && dx == source.biWidth && dy == source.biHeight;
}

bool DestinationWhole(std::int64_t width, std::int64_t rows, const Rectangles& r) {
    const std::int64_t dx = r.dxDst == -1 ? width : r.dxDst;
    const std::int64_t dy = r.dyDst == -1 ? rows : r.dyDst;
    return r.xDst == 0 && r.yDst == 0 && dx == width && dy == rows;
}

// A frame's pixels, held below a bound at which no product of bytes can wrap;
// any frame that large is far beyond what a fuzz run converts.
std::int64_t PixelCount(const BITMAPINFOHEADER& header) {
    constexpr std::int64_t Bound = std::int64_t{1} << 40;
    return std::min(std::int64_t{header.biWidth} * Abs(header.biHeight), Bound);
}

// A layout whose walk reads its whole frame: a nonzero biSizeImage short of
// it names a buffer too short.
bool WholeFrameShort(const BITMAPINFOHEADER& source) {
    const InputLimits* limits = LimitsOf(source.biCompression);
    if (!limits || !limits->readsWholeFrame || source.biSizeImage == 0) return false;
    const std::int64_t pixels = std::int64_t{source.biWidth} * Abs(source.biHeight);
    // A frame of 2^35 pixels or more outgrows any 32-bit biSizeImage at a
    // bit a pixel or more.
    return pixels > 0 &&
           (pixels >= std::int64_t{1} << 35 || source.biSizeImage < pixels * limits->bitsPerPixel / 8);
}

// A header of a layout the driver reads.
bool LayoutTaken(const BITMAPINFOHEADER* input) {
    return input && HoldsRecord(*input) && LimitsOf(input->biCompression);
}

// An input alone: a frame of its layout served, into some output whose image
// fits.
bool InputAloneServed(const BITMAPINFOHEADER& input) {
    if (!Served(*LimitsOf(input.biCompression), input.biWidth, Abs(input.biHeight))) return false;
    for (const AcceptedPair& pair : AcceptedPairs)
        if (pair.input == input.biCompression && ImageSize(input, pair.bitCount)) return true;
    return false;
}

}  // namespace

std::vector<InputLimits> JudgedInputs() { return {std::begin(Inputs), std::end(Inputs)}; }

std::vector<AcceptedPair> JudgedPairs() { return {std::begin(AcceptedPairs), std::end(AcceptedPairs)}; }

bool HoldsRecord(const BITMAPINFOHEADER& header) { return header.biSize >= 40; }

bool InputTaken(const BITMAPINFOHEADER* input) { return LayoutTaken(input) && Proposal(*input); }

LRESULT QueryAnswer(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination, const Rectangles& r) {
    if (!LayoutTaken(source)) return ICERR_BADFORMAT;
    if (!SourceWhole(*source, r)) return ICERR_BADPARAM;
    if (!destination) return InputAloneServed(*source) ? ICERR_OK : ICERR_BADFORMAT;
    if (!HoldsRecord(*destination)) return ICERR_BADFORMAT;
    const std::int64_t rows = Abs(destination->biHeight);
    if (!DestinationWhole(destination->biWidth, rows, r)) return ICERR_BADPARAM;
    if (destination->biSize != 40 || destination->biWidth != source->biWidth || rows != source->biHeight ||
        !Accepted(source->biCompression, destination->biCompression, destination->biBitCount) ||
        !Served(*LimitsOf(source->biCompression), destination->biWidth, rows))
        return ICERR_BADFORMAT;
    const std::optional<std::int64_t> image = ImageSize(*destination, destination->biBitCount);
    return image && RoomForImage(*destination, *image) ? ICERR_OK : ICERR_BADFORMAT;
}

LRESULT BeginAnswer(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination, const Rectangles& r) {
    const LRESULT query = QueryAnswer(source, destination, r);
    if (query != ICERR_OK) return query;
    return destination ? ICERR_OK : ICERR_BADFORMAT;
}

LRESULT FrameAnswer(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination, const Rectangles& r,
                    PixelsHandedOver pixels, const Begun* begun) {
    if (!source || !pixels.source || !pixels.destination) return ICERR_BADPARAM;
    if (!HoldsRecord(*source) || WholeFrameShort(*source)) return ICERR_BADFORMAT;
    if (!begun) return BeginAnswer(source, destination, r);
    // A frame whose own headers the query takes as a pair is converted by
    // them, in a sequence too.
    if (destination && QueryAnswer(source, destination, r) == ICERR_OK) return ICERR_OK;

    // In a sequence: a frame of its layout, no larger than its image, into
    // the output it writes at the frame's size, asked for as a whole.
    const BITMAPINFOHEADER& output = begun->output;
    const InputLimits* limits = LimitsOf(begun->input);
    if (source->biCompression != begun->input || source->biWidth > output.biWidth ||
        source->biHeight > Abs(output.biHeight) || !Served(*limits, source->biWidth, source->biHeight))
        return ICERR_BADFORMAT;
    if (destination) {
        if (!HoldsRecord(*destination) || destination->biCompression != output.biCompression ||
            destination->biBitCount != output.biBitCount || destination->biWidth != source->biWidth ||
            Abs(destination->biHeight) != source->biHeight ||
            !RoomForImage(*destination, OutputImageBytes(destination)))
            return ICERR_BADFORMAT;
    }
    if (!SourceWhole(*source, r) || !DestinationWhole(source->biWidth, source->biHeight, r)) return ICERR_BADPARAM;
    return ICERR_OK;
}

std::int64_t SourceFrameBytes(const BITMAPINFOHEADER* source) {
    if (!source || source->biWidth <= 0) return 0;
    const InputLimits* limits = LimitsOf(source->biCompression);
    return limits ? PixelCount(*source) * limits->bitsPerPixel / 8 : 0;
}

std::int64_t SourceBufferBytes(const BITMAPINFOHEADER* source) {
    const std::int64_t frame = SourceFrameBytes(source);
    if (!source || source->biSizeImage == 0) return frame;
    return std::min<std::int64_t>(frame, source->biSizeImage);
}

std::int64_t OutputImageBytes(const BITMAPINFOHEADER* destination) {
    if (!destination || destination->biWidth <= 0) return 0;
    const std::int64_t rows = std::min(PixelCount(*destination) / destination->biWidth, std::int64_t{1} << 31);
    return rows * PaddedRow(destination->biWidth, destination->biBitCount);
}

std::int64_t OutputBufferBytes(const BITMAPINFOHEADER* destination) {
    const std::int64_t image = OutputImageBytes(destination);
    if (!destination || destination->biSizeImage == 0) return image;
    return std::min<std::int64_t>(image, destination->biSizeImage);
}

std::optional<BITMAPINFOHEADER> CompletedOutput(const BITMAPINFOHEADER& before) {
    BITMAPINFOHEADER after = before;
    if (before.biSizeImage != 0) return after;
    const std::optional<std::int64_t> bytes = ImageSize(before, before.biBitCount);
    if (!bytes) return std::nullopt;
    after.biSizeImage = static_cast<DWORD>(static_cast<std::int32_t>(*bytes));
    return after;
}

std::optional<BITMAPINFOHEADER> Proposal(const BITMAPINFOHEADER& input) {
    const InputLimits* limits = LimitsOf(input.biCompression);
    if (!limits || !Served(*limits, input.biWidth, Abs(input.biHeight))) return std::nullopt;
    const std::optional<std::int64_t> bytes = ImageSize(input, 24);
    if (!bytes) return std::nullopt;
    // A plain 40-byte header with no colour table, whatever the input's
    // biSize and biClrUsed.
    BITMAPINFOHEADER proposal = input;
    proposal.biSize = 40;
    proposal.biBitCount = 24;
    proposal.biCompression = BI_RGB;
    proposal.biSizeImage = static_cast<DWORD>(static_cast<std::int32_t>(*bytes));
    proposal.biClrUsed = 0;
    proposal.biClrImportant = 0;
    return proposal;
}

std::vector<std::uint8_t> DescribedInfo(const std::vector<std::uint8_t>& before) {
    std::vector<std::uint8_t> after = before;
    ICINFO info;
    std::memcpy(&info, after.data(), sizeof(info));
    info.dwSize = InfoBytes;
    info.fccType = ICTYPE_VIDEO;
    info.fccHandler = Yuy2;
    info.dwFlags = VIDCF_TEMPORAL;
    info.dwVersion = 1;
    info.dwVersionICM = ICVERSION;
    // Only the names and their terminators; what lies behind stays.
    const char name[] = "ZODAZI";
    const char description[] = "Quarn YUV Decoder";
    for (std::size_t i = 0; i < sizeof(name); ++i) info.szName[i] = static_cast<WCHAR>(name[i]);
    for (std::size_t i = 0; i < sizeof(description); ++i) info.szDescription[i] = static_cast<WCHAR>(description[i]);
    std::memcpy(after.data(), &info, sizeof(info));
    return after;
}

// fccType is the second field, dwError follows the four 32-bit fields after
// dwSize, at pointer alignment.
bool OpenRecordHoldsType(DWORD size) { return size >= 2 * sizeof(DWORD); }

bool OpenRecordHoldsError(DWORD size) {
    const std::size_t errorAt = (5 * sizeof(DWORD) + alignof(LRESULT) - 1) / alignof(LRESULT) * alignof(LRESULT);
    return size >= errorAt + sizeof(LRESULT);
}

bool HasOwnOperation(UINT message) {
    return message == DRV_OPEN || message == DRV_CLOSE ||
           (message >= ICM_DECOMPRESS_GET_FORMAT && message <= ICM_DECOMPRESS_END) ||
           (message >= ICM_DECOMPRESSEX_BEGIN && message <= ICM_DECOMPRESSEX_END) || message == ICM_GETINFO;
}

}  // namespace fuzz
