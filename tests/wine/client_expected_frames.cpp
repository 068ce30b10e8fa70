#include "tests/wine/client_expected_frames.h"

#include "converters/converter_catalogue.h"
#include "kernels/kernel_table.h"

namespace winetest {

namespace {

constexpr std::uint8_t GuardByte = 0xA5;
constexpr std::uint8_t UnwrittenByte = 0x5A;

// The top-down converter of the catalogue for the kind.
const zodazi::ConverterEntry* ReferenceConverter(InputLayout layout, OutputKind kind) {
    const zodazi::OutputLayout outputs[] = {zodazi::OutputLayout::Rgb24, zodazi::OutputLayout::Rgb555,
                                            zodazi::OutputLayout::Rgb565, zodazi::OutputLayout::Yuy2};
    return zodazi::FindConverter(layout == InputLayout::I420 ? zodazi::InputLayout::I420 : zodazi::InputLayout::Yuy2,
                                 outputs[static_cast<int>(kind)], false);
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
        frame[i] = state % 5 == 0 ? extremes[(state >> 8) % 6] : static_cast<std::uint8_t>(state >> 24);
    }
    return frame;
}

std::vector<std::uint8_t> ExpectedTopDown(InputLayout layout, OutputKind kind, const std::vector<std::uint8_t>& source,
                                          int width, int rows) {
    if (kind == OutputKind::Yuy2Copy) return source;
    std::vector<std::uint8_t> expected(OutputRowBytes(kind, width) * static_cast<std::size_t>(rows));
    ReferenceConverter(layout, kind)->convert(zodazi::SelectKernels(zodazi::CpuLevel::Scalar), source.data(),
                                              expected.data(), static_cast<std::int32_t>(source.size()), width, rows);
    return expected;
}

GuardedOutput::GuardedOutput(std::size_t size) : storage(size + 2 * GuardBytes, GuardByte) {
    for (std::size_t i = 0; i < size; ++i) storage[GuardBytes + i] = UnwrittenByte;
}

bool GuardedOutput::GuardsIntact() const {
    for (std::size_t i = 0; i < GuardBytes; ++i)
        if (storage[i] != GuardByte || storage[storage.size() - 1 - i] != GuardByte) return false;
    return true;
}

}  // namespace winetest
