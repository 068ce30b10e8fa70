// Native fakes of DefDriverProc, the critical sections and the thread yield.
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "platform/fakes.h"

namespace {

// Unlike the counters below, the call list and the answer are not synchronised, so DefDriverProc
// must not be called from two threads at once.
std::vector<fakes::DriverCall> defDriverProcCalls;
LRESULT defDriverProcAnswer = 0;
std::atomic<int> sectionsInitialised{0};
std::atomic<int> sectionsDeleted{0};
std::atomic<int> sectionsEntered{0};
std::atomic<int> sectionsLeft{0};
std::atomic<std::chrono::microseconds::rep> initDelay{0};
std::atomic<int> threadYields{0};
// Sections initialised and not yet deleted. A second initialisation of one
// keeps its mutex, so that a test counts the fault instead of deadlocking.
// Never destroyed: process-wide locks are deleted during static destruction.
struct LiveSections {
    std::mutex mutex;
    std::set<CRITICAL_SECTION*> sections;
};
LiveSections& Live() {
    // Created on first use, so a lock initialised by another file's static constructor already
    // finds it; the language makes this initialisation thread-safe.
    static LiveSections* const live = new LiveSections;
    return *live;
}

}  // namespace

LRESULT DefDriverProc(DWORD_PTR dwDriverIdentifier, HDRVR hdrvr, UINT uMsg, LPARAM lParam1, LPARAM lParam2) {
    defDriverProcCalls.push_back({dwDriverIdentifier, hdrvr, uMsg, lParam1, lParam2});
    return defDriverProcAnswer;
}

void InitializeCriticalSection(CRITICAL_SECTION* section) {
    // The delay comes before the registry lock is taken, so that threads racing to initialise
    // overlap instead of queueing.
    std::this_thread::sleep_for(std::chrono::microseconds(initDelay.load()));
    ++sectionsInitialised;
    const std::lock_guard<std::mutex> hold(Live().mutex);
    // insert reports true only for an address not yet in the set. A repeat still raises the count
    // above but gets no new mutex.
    if (Live().sections.insert(section).second) section->mutex = new std::recursive_mutex;
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
    static_cast<std::recursive_mutex*>(section->mutex)->lock();
    // Counted once the lock is held, so a thread still waiting does not show as entered.
    ++sectionsEntered;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
    // Counted before unlocking, so this leave is already visible when the next thread gets in.
    ++sectionsLeft;
    static_cast<std::recursive_mutex*>(section->mutex)->unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    {
        const std::lock_guard<std::mutex> hold(Live().mutex);
        Live().sections.erase(section);
    }
    delete static_cast<std::recursive_mutex*>(section->mutex);
    // With the pointer null, a repeated deletion frees nothing but still raises the count, which
    // lets a test see it.
    section->mutex = nullptr;
    ++sectionsDeleted;
}

BOOL SwitchToThread() {
    ++threadYields;
    std::this_thread::yield();
    return 1;
}

namespace fakes {

std::vector<DriverCall>& DefDriverProcCalls() { return defDriverProcCalls; }

void SetDefDriverProcAnswer(LRESULT answer) { defDriverProcAnswer = answer; }

// Four separate loads, not one snapshot: the numbers agree with each other only while no other
// thread is using a section.
CriticalSectionCounts CriticalSectionCalls() {
    return {sectionsInitialised.load(), sectionsDeleted.load(), sectionsEntered.load(), sectionsLeft.load()};
}

void SetCriticalSectionInitDelay(std::chrono::microseconds delay) { initDelay = delay.count(); }

int ThreadYields() { return threadYields.load(); }

// Live sections keep their mutexes across a reset, so a process-wide lock stays usable, and its
// later deletion counts towards the new period.
void ResetDriverFakes() {
    defDriverProcCalls.clear();
    defDriverProcAnswer = 0;
    sectionsInitialised = 0;
    sectionsDeleted = 0;
    sectionsEntered = 0;
    sectionsLeft = 0;
    initDelay = 0;
    threadYields = 0;
}

}  // namespace fakes
