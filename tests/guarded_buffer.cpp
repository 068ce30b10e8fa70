/*
 * Reserves each buffer as one no-access mapping, opens all but its first and last page, and fills
 * the open part with a pattern computed from the position. The check afterwards recomputes that
 * pattern around the buffer, so no copy is kept. The page calls, the fault handler and the note
 * buffer come from the header chosen by platform.
 */
#include "tests/guarded_buffer.h"

#include <cstring>
#include <new>

#if defined(_WIN32)
#include "tests/guarded_pages_windows.h"
#else
#include "tests/guarded_pages_posix.h"
#endif

namespace kernel_test {

namespace {

// Canary bytes around every buffer, besides the guard pages.
constexpr std::size_t CanaryBytes = 64;

std::size_t RoundUpToPages(std::size_t bytes) {
    const std::size_t page = PageBytes();
    return (bytes + page - 1) / page * page;
}

// Varies with the position, so that a stray write of a constant is seen
// wherever it lands.
std::uint8_t CanaryAt(std::size_t index) {
    return static_cast<std::uint8_t>(0xA5 ^ (index * 0x9D) ^ (index >> 8));
}

}  // namespace

const char* GuardName(Guard guard) {
    switch (guard) {
        case Guard::PageAfter: return "page after";
        case Guard::PageBefore: return "page before";
        case Guard::Canary: return "canary";
    }
    return "?";
}

GuardedBuffer::GuardedBuffer(std::size_t size, Guard guard, std::size_t offset) : length(size) {
    const std::size_t page = PageBytes();
    std::size_t lead = 0;
    switch (guard) {
        case Guard::PageAfter:
            // The extra CanaryBytes keep canaries in front even when the size is a whole number of
            // pages. With 4096-byte pages, 100 bytes give openBytes 4096 and lead 3996.
            openBytes = RoundUpToPages(size + CanaryBytes);
            lead = openBytes - size;
            break;
        case Guard::PageBefore:
            openBytes = RoundUpToPages(size + CanaryBytes);
            break;
        case Guard::Canary:
            // The open part starts on a page boundary, so offset 3 gives lead 67, a start 3 past a
            // 64-byte boundary.
            lead = CanaryBytes + offset % CanaryBytes;
            openBytes = RoundUpToPages(lead + size + CanaryBytes);
            break;
    }
    mappingBytes = openBytes + 2 * page;
    mapping = ReserveNoAccess(mappingBytes);
    if (!mapping) throw std::bad_alloc();
    open = mapping + page;
    if (!MakeAccessible(open, openBytes)) {
        // The destructor does not run when the constructor throws, so the mapping is given back
        // here.
        Release(mapping, mappingBytes);
        throw std::bad_alloc();
    }
    for (std::size_t i = 0; i < openBytes; ++i) open[i] = CanaryAt(i);
    start = open + lead;
}

GuardedBuffer::~GuardedBuffer() { Release(mapping, mappingBytes); }

std::optional<std::ptrdiff_t> GuardedBuffer::FirstDamagedCanary() const {
    const std::size_t lead = static_cast<std::size_t>(start - open);
    for (std::size_t i = 0; i < openBytes; ++i) {
        if (i >= lead && i < lead + length) continue;
        if (open[i] != CanaryAt(i)) return static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(lead);
    }
    return std::nullopt;
}

FaultNote::FaultNote(const std::string& note) {
    // Longer notes are cut to leave room for the terminator. The note is complete before the
    // handler goes in.
    const std::size_t bytes = note.size() < sizeof(faultNote) - 1 ? note.size() : sizeof(faultNote) - 1;
    std::memcpy(faultNote, note.data(), bytes);
    faultNote[bytes] = '\0';
    WatchFaults();
}

FaultNote::~FaultNote() {
    StopWatchingFaults();
    faultNote[0] = '\0';
}

}  // namespace kernel_test
