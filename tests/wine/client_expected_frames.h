// Frames for the compression-manager tests and what the driver must make of
// them, computed by the project's scalar kernels linked into the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/wine/wine_test_formats.h"

namespace winetest {

// Pseudo-random bytes from `seed`, with the range ends (0, 16, 128, 235,
// 240, 255) mixed in, so that clamping and the extremes are exercised.
std::vector<std::uint8_t> SourceFrame(InputLayout layout, int width, int rows, unsigned seed);

// The frame converted by the scalar reference, rows in picture order.
std::vector<std::uint8_t> ExpectedTopDown(InputLayout layout, OutputLayout kind, const std::vector<std::uint8_t>& source,
                                          int width, int rows);

// An output buffer between two guard zones, filled with a pattern, to catch
// bytes left unwritten and writes outside it.
class GuardedOutput {
public:
    explicit GuardedOutput(std::size_t size);
    std::uint8_t* data() { return storage.data() + GuardBytes; }
    const std::uint8_t* data() const { return storage.data() + GuardBytes; }
    bool GuardsIntact() const;

private:
    static constexpr std::size_t GuardBytes = 64;
    std::vector<std::uint8_t> storage;
};

}  // namespace winetest
