#include "tests/guarded_buffer.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace kernel_test {

namespace {

// Canary bytes around every buffer, besides the guard pages.
constexpr std::size_t CanaryBytes = 64;

std::size_t PageBytes() {
    static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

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
            openBytes = RoundUpToPages(size + CanaryBytes);
            lead = openBytes - size;
            break;
        case Guard::PageBefore:
            openBytes = RoundUpToPages(size + CanaryBytes);
            break;
        case Guard::Canary:
            lead = CanaryBytes + offset % CanaryBytes;
            openBytes = RoundUpToPages(lead + size + CanaryBytes);
            break;
    }
    mappingBytes = openBytes + 2 * page;
    void* base = mmap(nullptr, mappingBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    mapping = static_cast<std::uint8_t*>(base);
    open = mapping + page;
    if (mprotect(open, openBytes, PROT_READ | PROT_WRITE) != 0) {
        munmap(mapping, mappingBytes);
        throw std::bad_alloc();
    }
    for (std::size_t i = 0; i < openBytes; ++i) open[i] = CanaryAt(i);
    start = open + lead;
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping, mappingBytes); }

std::optional<std::ptrdiff_t> GuardedBuffer::FirstDamagedCanary() const {
    const std::size_t lead = static_cast<std::size_t>(start - open);
    for (std::size_t i = 0; i < openBytes; ++i) {
        if (i >= lead && i < lead + length) continue;
        if (open[i] != CanaryAt(i)) return static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(lead);
    }
    return std::nullopt;
}

namespace {

char faultNote[512];
struct sigaction earlierSegv, earlierBus;

// Prints the note, puts the earlier handlers back and returns: the faulting
// access runs again and ends the process the way it would have without us.
void PrintNoteOnFault(int) {
    const char prefix[] = "\nguard page hit during: ";
    ssize_t ignored = write(STDERR_FILENO, prefix, sizeof(prefix) - 1);
    ignored = write(STDERR_FILENO, faultNote, std::strlen(faultNote));
    ignored = write(STDERR_FILENO, "\n", 1);
    static_cast<void>(ignored);
    sigaction(SIGSEGV, &earlierSegv, nullptr);
    sigaction(SIGBUS, &earlierBus, nullptr);
}

}  // namespace

FaultNote::FaultNote(const std::string& note) {
    const std::size_t bytes = note.size() < sizeof(faultNote) - 1 ? note.size() : sizeof(faultNote) - 1;
    std::memcpy(faultNote, note.data(), bytes);
    faultNote[bytes] = '\0';
    struct sigaction action {};
    action.sa_handler = PrintNoteOnFault;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &earlierSegv);
    sigaction(SIGBUS, &action, &earlierBus);
}

FaultNote::~FaultNote() {
    sigaction(SIGSEGV, &earlierSegv, nullptr);
    sigaction(SIGBUS, &earlierBus, nullptr);
    faultNote[0] = '\0';
}

}  // namespace kernel_test
