#include "app/app_resources.h"
#include "app/main_window.h"
#include "platform/ending_signals.h"
#include "platform/process_runner.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Under a file-size limit a write past it fails with "File too large" and
    // the save says so, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the first listing run, so that none is left behind by Ctrl+C.
    endRunningProgramsOnEndingSignals();
    registerResources();
    runMain(argc, argv);
    // A listing or pre-scan program that hangs, and what it started, would
    // otherwise outlive the window; the tasks that wait for them are
    // abandoned below anyway.
    endRunningPrograms();
    // Scan tasks may still be blocked in the listing program or waiting for
    // the GUI thread; destructors of globals and of Qt would wait for them or
    // pull objects out from under them, so the process ends here at once.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
