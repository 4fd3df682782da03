#include <QtGlobal>

#ifndef Q_OS_WIN

#include "platform/running_programs.h"

#include "platform/pid_slots.h"

#include <csignal>
#include <cstddef>
#include <mutex>
#include <set>

namespace {

// Far more than there are runs at once: scans run one at a time and their
// runs end within their time-out, and pre-scans start at most every 2 s, so
// even pre-scans that all hang fill it only after two hours. A target that
// finds no slot is kept in the record all the same: it ends at a normal end,
// only not when a signal ends this program. Refusing it would fail a run
// that works, for the sake of an end that may never come.
constexpr std::size_t signalSlotCount = 4096;

// Scan tasks add and remove entries, also while the exit handlers run, so
// the record is never destroyed.
struct RunningPrograms {
    std::mutex Mu;
    std::set<pid_t> Targets;
    bool Ended = false;
};

RunningPrograms& runningPrograms()
{
    static RunningPrograms& programs = *new RunningPrograms;
    return programs;
}

// The record's targets again, for a signal handler, which may not take the
// record's lock: the thread it interrupted may hold it.
PidSlots<signalSlotCount> signalSlots;

} // namespace

void addRunningProgram(pid_t target)
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    if (programs.Ended) {
        ::kill(target, SIGKILL);
        return;
    }
    if (programs.Targets.insert(target).second)
        signalSlots.add(target);
}

void removeRunningProgram(pid_t target)
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    if (programs.Targets.erase(target) != 0)
        signalSlots.remove(target);
}

void endRecordedPrograms()
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    programs.Ended = true;
    for (pid_t target : programs.Targets)
        ::kill(target, SIGKILL);
}

void endRecordedProgramsFromSignal()
{
    signalSlots.forEach([](pid_t target) { ::kill(target, SIGKILL); });
}

#endif
