/*
 * Makes the two halves of a conversion check: a reproducible source frame and the bytes the driver
 * should turn it into. The expected frame comes from the table's top-down converter run on scalar
 * kernels, so its rows need no flipping. The guarded buffer receives the driver's own output
 * between two filled margins.
 */
#include "tests/wine/client_expected_frames.h"

#include "converters/conversion_table.h"
#include "converters/table_converters.h"
#include "kernels/kernel_table.h"

namespace winetest {

namespace {

constexpr std::uint8_t GuardByte = 0xA5;
constexpr std::uint8_t UnwrittenByte = 0x5A;

// The table's top-down converter for the kind.
zodazi::FrameConverter ReferenceConverter(InputLayout layout, OutputLayout kind) {
    // The lookup result is dereferenced unchecked, so the pair must be one the table converts.
    return zodazi::ConverterOf(*zodazi::FindConversion(layout, kind, false));
}

}  // namespace

std::vector<std::uint8_t> SourceFrame(InputLayout layout, int width, int rows, unsigned seed) {
    static const std::uint8_t extremes[] = {0, 16, 128, 235, 240, 255};
    std::vector<std::uint8_t> frame(InputFrameBytes(layout, width, rows));
    std::uint32_t state = 2463534242u ^ (seed * 2654435761u);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // A state divisible by 5 picks one of the six extremes; otherwise the top byte is used.
        frame[i] = state % 5 == 0 ? extremes[(state >> 8) % 6] : static_cast<std::uint8_t>(state >> 24);
    }
    return frame;
}

std::vector<std::uint8_t> ExpectedTopDown(InputLayout layout, OutputLayout kind, const std::vector<std::uint8_t>& source,
                                          int width, int rows) {
    if (zodazi::Copies(layout, kind)) return source;
    std::vector<std::uint8_t> expected(OutputRowBytes(kind, width) * static_cast<std::size_t>(rows));
    ReferenceConverter(layout, kind)(zodazi::SelectKernels(zodazi::CpuLevel::Scalar), source.data(), expected.data(),
                                     static_cast<std::int32_t>(source.size()), width, rows);
    return expected;
}

GuardedOutput::GuardedOutput(std::size_t size) : storage(size + 2 * GuardBytes, GuardByte) {
    for (std::size_t i = 0; i < size; ++i) storage[GuardBytes + i] = UnwrittenByte;
}

bool GuardedOutput::GuardsIntact() const {
    // Works inwards from both ends: i = 0 tests the outermost bytes, i = 63 those touching the
    // frame.
    for (std::size_t i = 0; i < GuardBytes; ++i)
        if (storage[i] != GuardByte || storage[storage.size() - 1 - i] != GuardByte) return false;
    return true;
}

}  // namespace winetest
