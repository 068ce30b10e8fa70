/*
 * Opens a disk file, or says in words why it cannot, and then serves reads by offset within the
 * size taken at opening. Open sorts out names, folders, pipes and devices before it records the
 * size. Read checks each request against that size, sends large ones straight to ReadDirect and
 * answers small ones from a cached block. The block and the file pointer change even in const
 * reads, so calls on one object must not overlap.
 */
#include "demo/file_bytes.h"

#include <algorithm>
#include <cstring>

#include "demo/wide_text.h"

namespace play {

namespace {

// Chunk headers are 8 to 12 bytes; one block serves a run of them.
constexpr std::size_t BlockBytes = 64 * 1024;
// Larger reads bypass the block, so frame data neither passes through it nor displaces the headers
// it holds.
constexpr std::size_t SmallRead = 4096;

// Why Windows refuses the name: the first character no file name holds.
std::string UnnameableWhy(const std::string& path) {
    for (const char c : path)
        if (c == '"' || c == '<' || c == '>' || c == '|' || c == '*' || c == '?')
            return std::string("Windows file names cannot hold the ") + c + " in its name";
    // The cast keeps UTF-8 bytes of 0x80 and above, negative where char is signed, from passing
    // for control characters.
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20)
            return "Windows file names cannot hold the control character in its name";
    return "Windows cannot take its name";
}

std::string WhyNotOpened(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED: return "cannot be opened for reading: access is denied";
        case ERROR_SHARING_VIOLATION: return "cannot be opened for reading: another program holds it unshared";
        default: return "cannot be opened for reading (Windows error " + std::to_string(error) + ")";
    }
}

}  // namespace

FileBytes::~FileBytes() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

std::string FileBytes::Open(const std::string& path) {
    const std::wstring name = Wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // Taken at once, before another call can overwrite it; it means something only when the
    // attributes call failed.
    const DWORD error = GetLastError();
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return "is a folder";
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (error == ERROR_INVALID_NAME) return UnnameableWhy(path);
        // True only when the path holds both kinds of slash, which suggests that the backslash was
        // meant as part of a name.
        const bool backslash = path.find('\\') != std::string::npos && path.find('/') != std::string::npos;
        if (error == ERROR_PATH_NOT_FOUND && backslash)
            return "no such file: Windows reads the \\ in its name as a folder separator";
        // Other errors fall through, so that CreateFileW gets its try and its own error is
        // reported.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "no such file";
    }
    // What is no file on disk (a FIFO, say) gives no attributes but opens.
    file_ = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return WhyNotOpened(GetLastError());
    // From here on a refusal leaves the handle open for the destructor to close, and size_ at 0,
    // so Read turns down any request for bytes.
    const DWORD type = GetFileType(file_);
    if (type == FILE_TYPE_PIPE)
        return "is a pipe (FIFO), not a file: the player reads a movie by offset, which a pipe cannot give";
    if (type != FILE_TYPE_DISK) return "is a device, not a file";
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
        // ReadFile counts in a DWORD, so a larger request goes in parts of at most 1 GiB.
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes, 1u << 30));
        DWORD read = 0;
        // Success with zero bytes means the end of the file; without this test the loop would
        // never finish.
        if (!ReadFile(file_, out, part, &read, nullptr) || read == 0) return false;
        out += read;
        bytes -= read;
    }
    return true;
}

bool FileBytes::Read(std::uint64_t offset, void* destination, std::size_t bytes) const {
    // Subtracting rather than adding avoids overflow. With a size of 100, 20 bytes at offset 90
    // are refused because only 10 remain.
    if (offset > size_ || bytes > size_ - offset) return false;
    if (bytes > SmallRead) return ReadDirect(offset, destination, bytes);
    if (block_.empty() || offset < blockOffset_ || offset + bytes > blockOffset_ + block_.size()) {
        // The new block starts at the offset asked for and stops at the file's end: in a file of
        // 100000 bytes, offset 70000 loads 30000. The check above ensures that it covers the
        // request.
        const std::size_t blockBytes = static_cast<std::size_t>(std::min<std::uint64_t>(BlockBytes, size_ - offset));
        block_.resize(blockBytes);
        blockOffset_ = offset;
        if (!ReadDirect(offset, block_.data(), blockBytes)) {
            // A failed read may have filled part of the block; emptying it makes the next small
            // read load afresh.
            block_.clear();
            return false;
        }
    }
    std::memcpy(destination, block_.data() + (offset - blockOffset_), bytes);
    return true;
}

}  // namespace play
