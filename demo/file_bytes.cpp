#include "demo/file_bytes.h"

#include <algorithm>
#include <cstring>

namespace play {

namespace {

// Chunk headers are 8 to 12 bytes; one block serves a run of them.
constexpr std::size_t BlockBytes = 64 * 1024;
constexpr std::size_t SmallRead = 4096;

}  // namespace

FileBytes::~FileBytes() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

std::string FileBytes::Open(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "no such file";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder";
    file_ = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return "cannot be opened for reading";
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_, &size)) return "cannot be read";
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    return std::string();
}

bool FileBytes::ReadDirect(std::uint64_t offset, void* destination, std::size_t bytes) const {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) return false;
    auto* out = static_cast<std::uint8_t*>(destination);
    while (bytes > 0) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(file_, out, part, &read, nullptr) || read == 0) return false;
        out += read;
        bytes -= read;
    }
    return true;
}

bool FileBytes::Read(std::uint64_t offset, void* destination, std::size_t bytes) const {
    if (offset > size_ || bytes > size_ - offset) return false;
    if (bytes > SmallRead) return ReadDirect(offset, destination, bytes);
    if (block_.empty() || offset < blockOffset_ || offset + bytes > blockOffset_ + block_.size()) {
        const std::size_t blockBytes = static_cast<std::size_t>(std::min<std::uint64_t>(BlockBytes, size_ - offset));
        block_.resize(blockBytes);
        blockOffset_ = offset;
        if (!ReadDirect(offset, block_.data(), blockBytes)) {
            block_.clear();
            return false;
        }
    }
    std::memcpy(destination, block_.data() + (offset - blockOffset_), bytes);
    return true;
}

}  // namespace play
