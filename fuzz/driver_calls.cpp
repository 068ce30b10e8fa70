/*
 * Sends messages to the driver and aborts the process at the first broken expectation.
 * SetOperation records the running operation, which Fail prints. Send goes through DriverProc and
 * checks what reached the fake DefDriverProc, while Open calls DecoderInstance::Open directly so
 * that the settings can be chosen.
 */
#include "fuzz/driver_calls.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/driver_proc.h"
#include "fuzz/message_session.h"
#include "platform/fakes.h"

namespace fuzz {

namespace {

std::size_t operationIndex = 0;
// Only the pointer is kept, so the name must outlive its operation.
const char* operationName = "";

}  // namespace

void SetOperation(std::size_t index, const char* name) {
    operationIndex = index;
    operationName = name;
}

std::size_t OperationIndex() { return operationIndex; }

void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed in operation %zu (%s) at %s:%d: %s\n", operationIndex, operationName,
                 file, line, what);
    std::abort();
}

void Require(bool ok, const char* what, const char* file, int line) {
    if (!ok) Fail(what, file, line);
}

Answer Send(DWORD_PTR id, UINT message, LPARAM lParam1, LPARAM lParam2) {
    std::vector<fakes::DriverCall>& calls = fakes::DefDriverProcCalls();
    // The log outlives each call; entries left in it would count against this message.
    calls.clear();
    const LRESULT value = DriverProc(id, nullptr, message, lParam1, lParam2);
    if (TraceOperations) std::fprintf(stderr, "  message 0x%04x answers %ld\n", message, static_cast<long>(value));
    Require(calls.size() <= 1, "DefDriverProc is called at most once a message");
    bool routed = false;
    if (calls.size() == 1) {
        const fakes::DriverCall& call = calls.front();
        Require(call.driverId == id && call.driver == nullptr && call.message == message &&
                    call.lParam1 == lParam1 && call.lParam2 == lParam2 && value == DefDriverAnswer,
                "DefDriverProc gets the message unchanged and its answer is returned");
        routed = true;
    }
    calls.clear();
    return {value, routed};
}

Answer Open(ICOPEN* record, const zodazi::InstanceSettings& settings) {
    // The value is the new instance's address, or 0 when refused; a nonzero one serves as the `id`
    // of later Send calls. DriverProc is bypassed, so `routed` is false.
    const LRESULT value = reinterpret_cast<LRESULT>(zodazi::DecoderInstance::Open(record, settings));
    if (TraceOperations) std::fprintf(stderr, "  open answers %ld\n", static_cast<long>(value));
    return {value, false};
}

}  // namespace fuzz
