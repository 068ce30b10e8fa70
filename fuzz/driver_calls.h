// How every fuzz operation calls the driver and checks what comes back: one
// DriverProc call with DefDriverProc watched, and checks that name the
// operation they failed in.
#pragma once

#include <cstddef>

#include "driver/decoder_instance.h"
#include "platform/win_types.h"

namespace fuzz {

// What DefDriverProc answers here, so that a routed message is told apart
// from one the driver answered itself.
constexpr LRESULT DefDriverAnswer = 0x5A5A;
// What an open without an ICOPEN record answers: all ones of pointer width.
inline const DWORD_PTR LibraryId = ~static_cast<DWORD_PTR>(0);
// A value no open writes, to see whether dwError was touched.
constexpr LRESULT UntouchedError = 0x0BADF00D;

// The operation running, for failures and for the fill of its buffers.
void SetOperation(std::size_t index, const char* name);
std::size_t OperationIndex();

// Prints what failed in which operation, and the file and line of the check,
// and aborts.
[[noreturn]] void Fail(const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE());
void Require(bool ok, const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE());

struct Answer {
    LRESULT value;
    // Passed to DefDriverProc with the five arguments unchanged, and its
    // answer returned.
    bool routed;
};

// One message to DriverProc; checks that DefDriverProc, when called, was
// called once with the message unchanged and its answer returned.
Answer Send(DWORD_PTR id, UINT message, LPARAM lParam1, LPARAM lParam2);

// An open of `record` with the given settings, as DRV_OPEN opens one with
// the library's; the instance, or 0, is the answer.
Answer Open(ICOPEN* record, const zodazi::InstanceSettings& settings);

}  // namespace fuzz
