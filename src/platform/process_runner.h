#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class ProgramWindow { Hidden, Shown };

// Whether a program started without waiting is ended when this program ends.
enum class ChildLifetime { EndsWithProgram, OutlivesProgram };

struct ProcessRun {
    QByteArray Output; // standard output only; standard error is discarded
    Error Err; // start failure, crash, non-zero status, time-out or read failure
};

// Waits for as long as the program runs.
inline constexpr int waitWithoutBound = -1;

// Runs program with separate arguments (never through a shell), its window
// hidden, and collects its whole standard output. A program still running
// after timeoutMs is killed and reaped, and the run fails.
ProcessRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs);

// Starts program without waiting for it and without keeping a handle on it.
Error startProgramDetached(const QString& program, const QStringList& arguments,
    ProgramWindow window, ChildLifetime lifetime);

// Ends every program started by the two calls above that still runs, except
// those meant to outlive this program; one started later is ended at once.
// Called when this program ends, so that a hung listing or pre-scan program
// does not go on without it. Only on Linux: on Windows the programs are left
// to end by themselves (a job object that kills them on close would do it).
void endRunningPrograms();
