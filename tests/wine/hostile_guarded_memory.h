// Caller memory for the hostile-header program: each block ends flush
// against a no-access page, so that any access past it faults, and the rest
// of its first page holds a canary that tells of writes in front of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win_types.h"

namespace winetest {

class GuardedBlock {
public:
    // `contents` fills the first bytes; the rest holds a fill pattern.
    GuardedBlock(std::size_t size, const void* contents, std::size_t contentBytes);
    ~GuardedBlock();
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

    // The bytes in front of the block are as they were.
    bool SurroundingsIntact() const;
    // The block and its surroundings are as they were when it was made.
    bool Unchanged() const;

private:
    std::uint8_t* base_ = nullptr;
    std::size_t openBytes_ = 0;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::vector<std::uint8_t> snapshot_;
};

}  // namespace winetest
