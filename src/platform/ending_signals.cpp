#include "platform/ending_signals.h"

#include <QtGlobal>

#ifndef Q_OS_WIN

#include "platform/running_programs.h"

#include <csignal>

namespace {

constexpr int endingSignals[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

// Runs on whichever thread the signal reached, which may be inside malloc or
// hold the record's lock: it makes async-signal-safe calls only.
void endRunsThenThisProgram(int signal)
{
    endRecordedProgramsFromSignal();
    struct sigaction defaults { };
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    ::sigaction(signal, &defaults, nullptr);
    // The signal stays blocked on this thread until the handler returns; then
    // its default action ends the program, as if no handler had been there.
    ::raise(signal);
}

} // namespace

void endRunningProgramsOnEndingSignals()
{
    for (const int signal : endingSignals) {
        struct sigaction current { };
        // Ignored from the start (nohup, a shell's background job): the
        // one who started this program chose that it should not end so.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction ending { };
        ending.sa_handler = endRunsThenThisProgram;
        sigemptyset(&ending.sa_mask);
        ending.sa_flags = SA_RESTART;
        ::sigaction(signal, &ending, nullptr);
    }
}

#else

void endRunningProgramsOnEndingSignals()
{ }

#endif
