// What the native fakes of the platform's calls record, for tests to read
// and reset.
#pragma once

#include <vector>

#include "platform/win_types.h"

namespace fakes {

struct DriverCall {
    DWORD_PTR driverId;
    HDRVR driver;
    UINT message;
    LPARAM lParam1;
    LPARAM lParam2;
};

// Every call that reached DefDriverProc, oldest first.
std::vector<DriverCall>& DefDriverProcCalls();
// What DefDriverProc answers.
void SetDefDriverProcAnswer(LRESULT answer);

// Calls made to the critical-section functions since the last reset.
struct CriticalSectionCounts {
    int initialised;
    int deleted;
};
CriticalSectionCounts CriticalSectionCalls();

void ResetDriverFakes();

}  // namespace fakes
