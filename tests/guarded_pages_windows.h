// The page primitives of guarded_buffer.cpp on Windows: reservations that
// fault outside an accessible window, and a note printed when they do.
// Included by guarded_buffer.cpp alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/win_types.h"

namespace kernel_test {
namespace {

std::size_t PageBytes() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

// `bytes` of no-access memory, or null.
std::uint8_t* ReserveNoAccess(std::size_t bytes) {
    return static_cast<std::uint8_t*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
}

bool MakeAccessible(std::uint8_t* at, std::size_t bytes) {
    DWORD previous;
    return VirtualProtect(at, bytes, PAGE_READWRITE, &previous) != 0;
}

void Release(std::uint8_t* mapping, std::size_t) { VirtualFree(mapping, 0, MEM_RELEASE); }

char faultNote[512];
PVOID faultHandler = nullptr;

// Prints the note and lets the fault go on to end the process as it would
// have without us.
LONG CALLBACK PrintNoteOnFault(PEXCEPTION_POINTERS pointers) {
    if (pointers->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        std::fprintf(stderr, "\nguard page hit during: %s\n", faultNote);
        std::fflush(stderr);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void WatchFaults() { faultHandler = AddVectoredExceptionHandler(1, PrintNoteOnFault); }

void StopWatchingFaults() {
    if (faultHandler) RemoveVectoredExceptionHandler(faultHandler);
    faultHandler = nullptr;
}

}  // namespace
}  // namespace kernel_test
