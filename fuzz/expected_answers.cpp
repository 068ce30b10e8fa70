#include "fuzz/expected_answers.h"

#include <algorithm>
#include <cstring>

#include "driver/fourcc.h"
#include "driver/frame_limits.h"

namespace fuzz {

namespace {

using zodazi::FitsInt32;
using zodazi::Magnitude;

bool PairConverted(DWORD input, DWORD compression, WORD bitCount) {
    if (compression == BI_RGB) return bitCount == 24 || bitCount == 16;
    if (compression == BI_BITFIELDS || compression == zodazi::FourccYuy2)
        return input == zodazi::FourccYuy2 && bitCount == 16;
    return false;
}

// A bitmap row of an even width: its pixels' bytes rounded up to a multiple
// of 4.
std::int64_t PaddedRow(std::int64_t width, std::int64_t bitCount) { return (width * bitCount / 8 + 3) / 4 * 4; }

// The image bytes of a header at `bitCount` bits a pixel when they fit 32
// bits: padded bitmap rows for the even widths the driver serves, packed rows
// for any other. With a factor of at least one, a pixel count beyond 32 bits
// cannot fit either, and one within them keeps the product exact in 64.
std::optional<std::int64_t> ImageSize(const BITMAPINFOHEADER& header, std::int64_t bitCount) {
    const std::int64_t rows = Magnitude(header.biHeight);
    const std::int64_t pixels = rows * header.biWidth;
    if (!FitsInt32(pixels)) return std::nullopt;
    const bool padded = header.biWidth > 0 && header.biWidth % 2 == 0;
    const std::int64_t bytes = padded ? rows * PaddedRow(header.biWidth, bitCount) : pixels * bitCount / 8;
    if (!FitsInt32(bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

bool IsInputLayout(DWORD compression) {
    return compression == zodazi::FourccYuy2 || compression == zodazi::FourccI420;
}

bool HoldsRecord(const BITMAPINFOHEADER& header) { return header.biSize >= 40; }

bool InputTaken(const BITMAPINFOHEADER* input) {
    return input && HoldsRecord(*input) && IsInputLayout(input->biCompression);
}

bool InputAdmissible(const BITMAPINFOHEADER* source, const Rectangles& r) {
    if (!InputTaken(source)) return false;
    const std::int64_t dxSrc = r.dxSrc == -1 ? source->biWidth : r.dxSrc;
    const std::int64_t dySrc = r.dySrc == -1 ? Magnitude(source->biHeight) : r.dySrc;
    return r.xSrc == 0 && r.ySrc == 0 && dxSrc == source->biWidth && dySrc == source->biHeight;
}

bool PairAdmissible(const BITMAPINFOHEADER* source, const BITMAPINFOHEADER* destination, const Rectangles& r) {
    if (!destination || !InputAdmissible(source, r)) return false;
    const std::int64_t rows = Magnitude(destination->biHeight);
    const std::int64_t dxDst = r.dxDst == -1 ? destination->biWidth : r.dxDst;
    const std::int64_t dyDst = r.dyDst == -1 ? rows : r.dyDst;
    return r.xDst == 0 && r.yDst == 0 && dxDst == destination->biWidth && dyDst == rows &&
           destination->biSize == sizeof(BITMAPINFOHEADER) && destination->biWidth == source->biWidth &&
           rows == source->biHeight &&
           PairConverted(source->biCompression, destination->biCompression, destination->biBitCount) &&
           OutputBufferHoldsImage(*destination);
}

// A frame's pixels, held below a bound at which no product of bytes can wrap;
// any frame that large is far beyond what a fuzz run converts.
std::int64_t FramePixels(const BITMAPINFOHEADER& header) {
    constexpr std::int64_t Bound = std::int64_t{1} << 40;
    return std::min(std::int64_t{header.biWidth} * Magnitude(header.biHeight), Bound);
}

std::int64_t SourceFrameBytes(const BITMAPINFOHEADER* source) {
    if (!source || source->biWidth <= 0) return 0;
    const std::int64_t pixels = FramePixels(*source);
    if (source->biCompression == zodazi::FourccYuy2) return 2 * pixels;
    if (source->biCompression == zodazi::FourccI420) return pixels * 3 / 2;
    return 0;
}

std::int64_t SourceBufferBytes(const BITMAPINFOHEADER* source) {
    const std::int64_t frame = SourceFrameBytes(source);
    if (!source || source->biSizeImage == 0) return frame;
    return std::min<std::int64_t>(frame, source->biSizeImage);
}

bool I420FrameShort(const BITMAPINFOHEADER* source) {
    return source && source->biCompression == zodazi::FourccI420 && source->biSizeImage != 0 &&
           source->biSizeImage < SourceFrameBytes(source);
}

std::int64_t OutputImageBytes(const BITMAPINFOHEADER* destination) {
    if (!destination || destination->biWidth <= 0) return 0;
    const std::int64_t rows = std::min(FramePixels(*destination) / destination->biWidth, std::int64_t{1} << 31);
    return rows * PaddedRow(destination->biWidth, destination->biBitCount);
}

std::int64_t OutputBufferBytes(const BITMAPINFOHEADER* destination) {
    const std::int64_t image = OutputImageBytes(destination);
    if (!destination || destination->biSizeImage == 0) return image;
    return std::min<std::int64_t>(image, destination->biSizeImage);
}

bool OutputBufferHoldsImage(const BITMAPINFOHEADER& destination) {
    return destination.biSizeImage == 0 || destination.biSizeImage >= OutputImageBytes(&destination);
}

bool FrameMatchesSequence(const BITMAPINFOHEADER& source, const BITMAPINFOHEADER& destination,
                          const BITMAPINFOHEADER& begun) {
    return HoldsRecord(destination) && destination.biCompression == begun.biCompression &&
           destination.biBitCount == begun.biBitCount && destination.biWidth == source.biWidth &&
           Magnitude(destination.biHeight) == source.biHeight && OutputBufferHoldsImage(destination);
}

bool FrameRectanglesWhole(const BITMAPINFOHEADER& source, const Rectangles& r) {
    const auto whole = [](std::int32_t extent, std::int64_t image) { return extent == -1 || extent == image; };
    return r.xSrc == 0 && r.ySrc == 0 && r.xDst == 0 && r.yDst == 0 && whole(r.dxSrc, source.biWidth) &&
           whole(r.dxDst, source.biWidth) && whole(r.dySrc, source.biHeight) && whole(r.dyDst, source.biHeight);
}

// fccType is the second field, dwError follows the four 32-bit fields after
// dwSize, at pointer alignment.
bool OpenRecordHoldsType(DWORD size) { return size >= 2 * sizeof(DWORD); }

bool OpenRecordHoldsError(DWORD size) {
    const std::size_t errorAt = (5 * sizeof(DWORD) + alignof(LRESULT) - 1) / alignof(LRESULT) * alignof(LRESULT);
    return size >= errorAt + sizeof(LRESULT);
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
    const std::optional<std::int64_t> bytes = ImageSize(input, 24);
    if (!bytes) return std::nullopt;
    BITMAPINFOHEADER proposal = input;
    proposal.biBitCount = 24;
    proposal.biCompression = BI_RGB;
    proposal.biSizeImage = static_cast<DWORD>(static_cast<std::int32_t>(*bytes));
    return proposal;
}

std::vector<std::uint8_t> DescribedInfo(const std::vector<std::uint8_t>& before) {
    std::vector<std::uint8_t> after = before;
    ICINFO info;
    std::memcpy(&info, after.data(), sizeof(info));
    info.dwSize = InfoBytes;
    info.fccType = ICTYPE_VIDEO;
    info.fccHandler = zodazi::FourccYuy2;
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

bool HasOwnOperation(UINT message) {
    return message == DRV_OPEN || message == DRV_CLOSE ||
           (message >= ICM_DECOMPRESS_GET_FORMAT && message <= ICM_DECOMPRESS_END) ||
           (message >= ICM_DECOMPRESSEX_BEGIN && message <= ICM_DECOMPRESSEX_END) || message == ICM_GETINFO;
}

}  // namespace fuzz
