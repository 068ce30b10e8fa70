// A file read by offset, as the movie walker and the frame reader need it:
// its size known up front, so that no read is sized from what the file
// claims, and the small reads of chunk headers served from one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/byte_source.h"
#include "platform/win_types.h"

namespace play {

class FileBytes : public ByteSource {
public:
    FileBytes() = default;
    ~FileBytes() override;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // "" when the file (a UTF-8 path) is open for reading; otherwise why
    // not, in words.
    std::string Open(const std::string& path);
    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint64_t offset, void* destination, std::size_t bytes) const override;

private:
    bool ReadDirect(std::uint64_t offset, void* destination, std::size_t bytes) const;

    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::uint64_t size_ = 0;
    // The block that the last small read came from.
    mutable std::vector<std::uint8_t> block_;
    mutable std::uint64_t blockOffset_ = 0;
};

}  // namespace play
