// Every row-kernel converter at every level this processor runs, against the
// scalar level, byte for byte, as the Windows toolchain built them: the
// 32-bit code has forms of its own that the native tests never run. Seeded
// random frames mixed with extreme values, every even width through two of
// the widest SIMD steps and streaming widths, source and destination at
// each offset from 64-byte alignment between canaries, then flush against
// a no-access page.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "converters/converter_catalogue.h"
#include "kernels/kernel_table.h"
#include "tests/test_frame.h"
#include "tests/wine/hostile_guarded_memory.h"

namespace {

using zodazi::ConverterEntry;
using zodazi::CpuLevel;
using zodazi::InputLayout;
using kernel_test::TestFrame;

constexpr std::uint32_t Seed = 0x57C4EC6Bu;
constexpr std::uint8_t Canary = 0xC5;
constexpr std::size_t Alignment = 64;
constexpr std::size_t CanaryBytes = 64;

std::vector<int> CheckedWidths() {
    std::vector<int> widths;
    for (int w = 2; w <= 130; w += 2) widths.push_back(w);
    for (int w : {640, 1920, 1922, 3070, 3072, 3074, 4096, 4098}) widths.push_back(w);
    return widths;
}

std::vector<int> CheckedHeights(InputLayout input) {
    return input == InputLayout::Yuy2 ? std::vector<int>{1, 2, 3, 5} : std::vector<int>{2, 4, 6};
}

// `bytes` at `offset` past a 64-byte boundary, canaries on both sides.
class CanaryBuffer {
public:
    CanaryBuffer(std::size_t bytes, std::size_t offset)
        : storage_(Alignment + CanaryBytes + offset + bytes + CanaryBytes, Canary), bytes_(bytes) {
        const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(storage_.data());
        const std::size_t lead = (Alignment - raw % Alignment) % Alignment;
        data_ = storage_.data() + lead + CanaryBytes + offset;
    }
    std::uint8_t* data() { return data_; }
    bool CanariesIntact() const {
        for (const std::uint8_t* p = storage_.data(); p < data_; ++p)
            if (*p != Canary) return false;
        for (const std::uint8_t* p = data_ + bytes_; p < storage_.data() + storage_.size(); ++p)
            if (*p != Canary) return false;
        return true;
    }

private:
    std::vector<std::uint8_t> storage_;
    std::size_t bytes_;
    std::uint8_t* data_;
};

struct Case {
    const ConverterEntry& converter;
    CpuLevel level;
    int width, height;
};

int failures = 0;

void Fail(const Case& c, const char* placement, std::size_t sourceOffset, std::size_t destinationOffset,
          const char* what) {
    ++failures;
    std::printf("FAIL %s %s %dx%d, %s, offsets source %u destination %u: %s\n", c.converter.name,
                zodazi::CpuLevelName(c.level), c.width, c.height, placement, static_cast<unsigned>(sourceOffset),
                static_cast<unsigned>(destinationOffset), what);
    std::fflush(stdout);
}

// Answers whether the output matched; reports the first differing byte.
bool Compare(const Case& c, const char* placement, std::size_t sourceOffset, std::size_t destinationOffset,
             const std::vector<std::uint8_t>& expected, const std::uint8_t* actual) {
    std::size_t i = 0;
    while (i < expected.size() && expected[i] == actual[i]) ++i;
    if (i == expected.size()) return true;
    const std::size_t stride = expected.size() / static_cast<std::size_t>(c.height);
    char what[160];
    std::snprintf(what, sizeof(what), "first differing byte %u (memory row %u, byte %u of %u): expected %u, got %u",
                  static_cast<unsigned>(i), static_cast<unsigned>(i / stride), static_cast<unsigned>(i % stride),
                  static_cast<unsigned>(stride), expected[i], actual[i]);
    Fail(c, placement, sourceOffset, destinationOffset, what);
    return false;
}

std::int32_t Convert(const Case& c, CpuLevel level, const std::uint8_t* source, std::uint8_t* destination,
                     std::size_t sourceBytes) {
    return c.converter.convert(zodazi::SelectKernels(level), source, destination,
                               static_cast<std::int32_t>(sourceBytes), c.width, c.height);
}

// One frame size at one level in every placement; false at the first fault.
bool CheckSize(const Case& c) {
    const std::size_t sourceBytes = zodazi::InputFrameBytes(c.converter.input, c.width, c.height);
    const std::size_t destinationBytes = zodazi::OutputFrameBytes(c.converter.output, c.width, c.height);
    const std::vector<std::uint8_t> source = TestFrame(
        sourceBytes, Seed ^ (static_cast<std::uint32_t>(c.width) * 0x9E3779B1u) ^
                         (static_cast<std::uint32_t>(c.height) * 0x85EBCA77u));
    // The rows write every byte, padding included, so the prefills differ.
    std::vector<std::uint8_t> expected(destinationBytes, 0x00);
    Convert(c, CpuLevel::Scalar, source.data(), expected.data(), sourceBytes);

    for (std::size_t sourceOffset = 0; sourceOffset < 16; ++sourceOffset) {
        const std::size_t destinationOffset = (sourceOffset * 7 + 3) % 16;
        CanaryBuffer in(sourceBytes, sourceOffset);
        CanaryBuffer out(destinationBytes, destinationOffset);
        std::memcpy(in.data(), source.data(), sourceBytes);
        std::memset(out.data(), 0xFF, destinationBytes);
        Convert(c, c.level, in.data(), out.data(), sourceBytes);
        if (!Compare(c, "canaries", sourceOffset, destinationOffset, expected, out.data())) return false;
        if (!out.CanariesIntact()) {
            Fail(c, "canaries", sourceOffset, destinationOffset, "wrote outside the destination");
            return false;
        }
        if (!in.CanariesIntact() || std::memcmp(in.data(), source.data(), sourceBytes) != 0) {
            Fail(c, "canaries", sourceOffset, destinationOffset, "wrote into or around the source");
            return false;
        }
    }

    // A read or write past either end faults here.
    const winetest::GuardedBlock in(sourceBytes, source.data(), sourceBytes);
    const winetest::GuardedBlock out(destinationBytes, nullptr, 0);
    const std::size_t sourceAt = reinterpret_cast<std::uintptr_t>(in.data()) % Alignment;
    const std::size_t destinationAt = reinterpret_cast<std::uintptr_t>(out.data()) % Alignment;
    Convert(c, c.level, in.data(), out.data(), sourceBytes);
    if (!Compare(c, "page end", sourceAt, destinationAt, expected, out.data())) return false;
    if (!out.SurroundingsIntact()) {
        Fail(c, "page end", sourceAt, destinationAt, "wrote in front of the destination");
        return false;
    }
    if (!in.Unchanged()) {
        Fail(c, "page end", sourceAt, destinationAt, "wrote into or around the source");
        return false;
    }
    return true;
}

}  // namespace

int main() {
    const CpuLevel detected = zodazi::DetectedCpuLevel();
    std::printf("kernel_check: processor runs up to %s\n", zodazi::CpuLevelName(detected));
    int passed = 0;
    for (const ConverterEntry& converter : zodazi::ConverterCatalogue) {
        if (converter.kernel == zodazi::RowKernel::None) continue;
        for (int l = static_cast<int>(CpuLevel::Sse2); l <= static_cast<int>(CpuLevel::Avx2); ++l) {
            const CpuLevel level = static_cast<CpuLevel>(l);
            if (level > detected) {
                std::printf("skip %s %s: not run by this processor\n", converter.name, zodazi::CpuLevelName(level));
                continue;
            }
            int sizes = 0;
            bool ok = true;
            for (int width : CheckedWidths()) {
                for (int height : CheckedHeights(converter.input)) {
                    ++sizes;
                    if (!CheckSize({converter, level, width, height})) {
                        ok = false;
                        break;
                    }
                }
                if (!ok) break;
            }
            if (ok) {
                ++passed;
                std::printf("ok %s %s: %d sizes\n", converter.name, zodazi::CpuLevelName(level), sizes);
            }
        }
    }
    std::printf("kernel_check: %d passed, %d failed\n", passed, failures);
    return failures == 0 ? 0 : 1;
}
