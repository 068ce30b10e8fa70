// The seeded source frames the kernel checks convert, native and under Wine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace kernel_test {

// Random bytes, with stretches of the values where the arithmetic clamps or
// turns: luma black and white, chroma ends, the byte range's ends.
inline std::vector<std::uint8_t> TestFrame(std::size_t bytes, std::uint32_t seed) {
    static const std::uint8_t extremes[] = {0, 1, 15, 16, 17, 127, 128, 129, 234, 235, 236, 239, 240, 241, 254, 255};
    std::mt19937 random(seed);
    std::vector<std::uint8_t> frame(bytes);
    for (std::size_t chunk = 0; chunk < bytes; chunk += 32) {
        const unsigned mode = random() % 4;
        const std::uint8_t constant = extremes[random() % sizeof(extremes)];
        for (std::size_t i = chunk; i < bytes && i < chunk + 32; ++i) {
            if (mode == 2) {
                frame[i] = extremes[random() % sizeof(extremes)];
            } else if (mode == 3) {
                frame[i] = constant;
            } else {
                frame[i] = static_cast<std::uint8_t>(random());
            }
        }
    }
    return frame;
}

}  // namespace kernel_test
