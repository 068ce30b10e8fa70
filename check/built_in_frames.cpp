/*
 * Decodes pseudo-random frames through an open codec and compares the result with what the scalar
 * kernels make of the same source. For each checked size it builds the headers, converts once
 * directly for the expected bytes, then decodes through the driver into a buffer with guard bytes
 * behind the frame. The first size that fails ends the check, and its text is the result.
 */
#include "check/built_in_frames.h"

#include <cstdint>
#include <vector>

#include "client/client_formats.h"
#include "converters/table_converters.h"

namespace check {

namespace {

constexpr std::uint8_t Guard = 0xA5;
constexpr std::size_t GuardBytes = 64;

// What went wrong with one size's frame, or "".
std::string Compare(const std::vector<std::uint8_t>& decoded, const std::vector<std::uint8_t>& expected,
                    std::size_t rowBytes, FrameSize size) {
    const std::string where = std::to_string(size.width) + "x" + std::to_string(size.rows) + ": ";
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (decoded[i] == expected[i]) continue;
        if (differing++ == 0) first = i;
    }
    // Rows are counted in memory order, so row 0 of a bottom-up frame is the lowest line of the
    // picture. With 788-byte rows, a first difference at byte 800 is reported as row 1, byte 12.
    if (differing != 0)
        return where + std::to_string(differing) + " of " + std::to_string(expected.size()) +
               " bytes wrong, the first in row " + std::to_string(first / rowBytes) + " at byte " +
               std::to_string(first % rowBytes) + ": " + std::to_string(decoded[first]) + " instead of " +
               std::to_string(expected[first]);
    // Reached when the whole frame matches; wrong bytes inside the frame are reported ahead of a
    // write behind it.
    for (std::size_t i = expected.size(); i < decoded.size(); ++i)
        if (decoded[i] != Guard) return where + "wrote past the end of the frame";
    return std::string();
}

}  // namespace

std::vector<std::uint8_t> BuiltInFrame(zodazi::InputLayout input, FrameSize size) {
    return client::PseudoRandomFrame(zodazi::FormatOf(input).FrameBytes(size.width, size.rows), 0x9E3779B9u);
}

std::string CheckConversion(HIC codec, const zodazi::Conversion& conversion) {
    for (const FrameSize size : CheckedSizes) {
        BITMAPINFOHEADER input = client::InputHeader(conversion.input, size.width, size.rows);
        client::OutputFormat output = client::OutputFormatOf(conversion, size.width, size.rows);
        std::vector<std::uint8_t> source = BuiltInFrame(conversion.input, size);

        std::vector<std::uint8_t> expected(output.header.biSizeImage);
        zodazi::ConverterOf(conversion)(zodazi::SelectKernels(zodazi::CpuLevel::Scalar), source.data(), expected.data(),
                                        static_cast<std::int32_t>(source.size()), size.width, size.rows);

        // The guard value fills the frame as well, so bytes the driver leaves unwritten keep 0xA5
        // and differ from any other expected value.
        std::vector<std::uint8_t> decoded(expected.size() + GuardBytes, Guard);
        LRESULT answer = ICDecompressBegin(codec, &input, &output.header);
        // ICDecompressEnd pairs with a successful begin. Its own result is dropped, so `answer`
        // keeps what the begin or the decode returned.
        if (answer == ICERR_OK) {
            answer = ICDecompress(codec, 0, &input, source.data(), &output.header, decoded.data());
            ICDecompressEnd(codec);
        }
        if (answer != ICERR_OK)
            return std::to_string(size.width) + "x" + std::to_string(size.rows) + ": the driver answered " +
                   std::to_string(answer);
        // The frame's size over its rows gives the row length with any padding included.
        const std::string fault = Compare(decoded, expected, expected.size() / size.rows, size);
        if (!fault.empty()) return fault;
    }
    return std::string();
}

}  // namespace check
