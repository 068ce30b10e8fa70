// The page primitives of guarded_buffer.cpp on POSIX systems: mappings
// that fault outside an accessible window, and a note printed when they do.
// Included by guarded_buffer.cpp alone.
#pragma once

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kernel_test {
namespace {

std::size_t PageBytes() {
    static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

// `bytes` of no-access memory, or null.
std::uint8_t* ReserveNoAccess(std::size_t bytes) {
    void* base = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return base == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(base);
}

bool MakeAccessible(std::uint8_t* at, std::size_t bytes) { return mprotect(at, bytes, PROT_READ | PROT_WRITE) == 0; }

void Release(std::uint8_t* mapping, std::size_t bytes) { munmap(mapping, bytes); }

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

void WatchFaults() {
    struct sigaction action {};
    action.sa_handler = PrintNoteOnFault;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &earlierSegv);
    sigaction(SIGBUS, &action, &earlierBus);
}

void StopWatchingFaults() {
    sigaction(SIGSEGV, &earlierSegv, nullptr);
    sigaction(SIGBUS, &earlierBus, nullptr);
}

}  // namespace
}  // namespace kernel_test
