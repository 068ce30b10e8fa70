// Native fakes of DefDriverProc and the critical sections.
#include <atomic>
#include <mutex>

#include "platform/fakes.h"

namespace {

std::vector<fakes::DriverCall> defDriverProcCalls;
LRESULT defDriverProcAnswer = 0;
std::atomic<int> sectionsInitialised{0};
std::atomic<int> sectionsDeleted{0};

}  // namespace

LRESULT DefDriverProc(DWORD_PTR dwDriverIdentifier, HDRVR hdrvr, UINT uMsg, LPARAM lParam1, LPARAM lParam2) {
    defDriverProcCalls.push_back({dwDriverIdentifier, hdrvr, uMsg, lParam1, lParam2});
    return defDriverProcAnswer;
}

void InitializeCriticalSection(CRITICAL_SECTION* section) {
    section->mutex = new std::recursive_mutex;
    ++sectionsInitialised;
}

void EnterCriticalSection(CRITICAL_SECTION* section) { static_cast<std::recursive_mutex*>(section->mutex)->lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* section) { static_cast<std::recursive_mutex*>(section->mutex)->unlock(); }

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    delete static_cast<std::recursive_mutex*>(section->mutex);
    section->mutex = nullptr;
    ++sectionsDeleted;
}

namespace fakes {

std::vector<DriverCall>& DefDriverProcCalls() { return defDriverProcCalls; }

void SetDefDriverProcAnswer(LRESULT answer) { defDriverProcAnswer = answer; }

CriticalSectionCounts CriticalSectionCalls() { return {sectionsInitialised.load(), sectionsDeleted.load()}; }

void ResetDriverFakes() {
    defDriverProcCalls.clear();
    defDriverProcAnswer = 0;
    sectionsInitialised = 0;
    sectionsDeleted = 0;
}

}  // namespace fakes
