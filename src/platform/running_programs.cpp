#include <QtGlobal>

#ifndef Q_OS_WIN

#include "platform/running_programs.h"

#include <csignal>
#include <mutex>
#include <set>

namespace {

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

} // namespace

void addRunningProgram(pid_t target)
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    if (programs.Ended)
        ::kill(target, SIGKILL);
    else
        programs.Targets.insert(target);
}

void removeRunningProgram(pid_t target)
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    programs.Targets.erase(target);
}

void endRecordedPrograms()
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    programs.Ended = true;
    for (pid_t target : programs.Targets)
        ::kill(target, SIGKILL);
}

#endif
