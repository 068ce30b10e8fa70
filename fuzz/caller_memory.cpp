/*
 * Builds the memory blocks that fuzz calls pass to the driver and compares them afterwards with
 * what they held at construction. CallerBytes fills a guarded buffer and snapshots it;
 * HeaderArgument and PixelArgument own one or stay empty, and an empty one hands out a null
 * pointer.
 */
#include "fuzz/caller_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace {

// What a header of an extended kind may claim at most; beyond that a claim
// is treated as this much, since the driver reads only the first 40 bytes.
constexpr std::size_t MaxHeaderBytes = 256;

std::size_t HeaderBytes(DWORD claimed) {
    std::size_t bytes = std::clamp<std::size_t>(claimed, sizeof(DWORD), MaxHeaderBytes);
    // Flush against the page and still aligned as the record must be.
    const std::size_t align = alignof(BITMAPINFOHEADER);
    // Rounds up to the record's 4-byte alignment: a claim of 0 was clamped to 4 and stays so, 41
    // becomes 44, and 1000 was cut to 256.
    return (bytes + align - 1) / align * align;
}

}  // namespace

CallerBytes::CallerBytes(std::size_t size, const void* contents, std::size_t contentBytes)
    : buffer_(size, kernel_test::Guard::PageAfter) {
    if (contents) std::memcpy(buffer_.data(), contents, std::min(size, contentBytes));
    // Taken from the buffer, not from contents, so bytes past the contents are compared as well.
    before_.assign(buffer_.data(), buffer_.data() + size);
}

bool CallerBytes::Unchanged() const { return UnchangedFrom(0); }

bool CallerBytes::UnchangedFrom(std::size_t from) const {
    // A header block shorter than 40 bytes has no tail to compare; returning here also keeps the
    // subtraction below from wrapping.
    if (from >= before_.size()) return SurroundingsIntact();
    return std::memcmp(buffer_.data() + from, before_.data() + from, before_.size() - from) == 0 &&
           SurroundingsIntact();
}

HeaderArgument::HeaderArgument(const BITMAPINFOHEADER* header) {
    if (!header) return;
    before_ = *header;
    bytes_ = std::make_unique<CallerBytes>(HeaderBytes(header->biSize), header, sizeof(BITMAPINFOHEADER));
}

BITMAPINFOHEADER HeaderArgument::After() const {
    BITMAPINFOHEADER after = before_;
    if (bytes_) std::memcpy(&after, bytes_->data(), std::min(bytes_->size(), sizeof(after)));
    return after;
}

BITMAPINFOHEADER* HeaderArgument::get() const {
    return bytes_ ? reinterpret_cast<BITMAPINFOHEADER*>(bytes_->data()) : nullptr;
}

bool HeaderArgument::TailIntact() const { return !bytes_ || bytes_->UnchangedFrom(sizeof(BITMAPINFOHEADER)); }

PixelArgument::PixelArgument(std::int64_t size, bool null, std::uint32_t seed) {
    if (null || size > MaxBytes) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size < 0 ? 0 : size));
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::uint8_t& pixel : pixels) {
        state = state * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        pixel = static_cast<std::uint8_t>(state >> 24);
    }
    bytes_ = std::make_unique<CallerBytes>(pixels.size(), pixels.data(), pixels.size());
}

LPARAM NoAccessAddress() {
    // Mapped once on the first call and never unmapped, so later calls get the same address.
    static void* const page = [] {
        void* mapping = mmap(nullptr, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) std::abort();
        return mapping;
    }();
    return reinterpret_cast<LPARAM>(page);
}

}  // namespace fuzz
