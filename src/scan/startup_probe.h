#pragma once

#include <QStringList>

// True when the start-up probe program ran and exited with status 0.
bool runStartupProbe();
// arguments are the program's command line, its own name first. Returns, or
// starts the relaunch program and ends the process with status 0. A relaunch
// program that cannot be started is logged, and the call returns.
void relaunchUnlessProbeSucceeds(const QStringList& arguments);
