// Inputs that once found a fault, kept so that every replay runs them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

struct RegressionInput {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

const std::vector<RegressionInput>& RegressionInputs();

}  // namespace fuzz
