// A call guarded the way players and editors guard codec calls: an access
// violation inside it is caught by a structured exception handler that
// unwinds the stack to the caller (x64: a scope-table entry for the C
// runtime's specific handler; x86: a registration record whose handler
// calls RtlUnwind), so that no frame in between returns normally.
#pragma once

#include "platform/win_types.h"

extern "C" {

typedef void (*CaughtCallee)(void* argument);

// Calls callee(argument); 1 when an access violation in it was caught and
// unwound, 0 when it returned. Other exceptions pass on.
int CaughtCall(CaughtCallee callee, void* argument);
}
