// Test buffers that make out-of-bounds access by a kernel visible: each sits
// in its own mapping between two no-access pages, and every accessible byte
// around it holds a canary that is checked afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kernel_test {

enum class Guard {
    PageAfter,   // the last byte lies right before a no-access page
    PageBefore,  // the first byte lies right after a no-access page
    Canary,      // canary bytes on both sides, the start `offset` past a 64-byte boundary
};

const char* GuardName(Guard guard);

class GuardedBuffer {
public:
    // `offset` (0..63) places the start for Guard::Canary; the page modes
    // are flush against their page whatever the size.
    GuardedBuffer(std::size_t size, Guard guard, std::size_t offset = 0);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    std::uint8_t* data() const { return start; }
    std::size_t size() const { return length; }

    // The first canary byte that changed, relative to data(): negative
    // before the buffer, size() or more after it.
    std::optional<std::ptrdiff_t> FirstDamagedCanary() const;

private:
    std::uint8_t* mapping = nullptr;
    std::size_t mappingBytes = 0;
    std::uint8_t* open = nullptr;  // the accessible pages
    std::size_t openBytes = 0;
    std::uint8_t* start = nullptr;
    std::size_t length = 0;
};

// While one lives, a crash on a guard page first prints `note`, so that a
// fault names the case that caused it; the crash itself is left to the
// handler that was there before.
class FaultNote {
public:
    explicit FaultNote(const std::string& note);
    ~FaultNote();
    FaultNote(const FaultNote&) = delete;
    FaultNote& operator=(const FaultNote&) = delete;
};

}  // namespace kernel_test
