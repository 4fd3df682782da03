#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class ProgramWindow { Hidden, Shown };

// Whether a program started without waiting is ended when this program ends.
enum class ChildLifetime { EndsWithProgram, OutlivesProgram };

// Where a waited-for run keeps its program and whatever that program starts.
enum class ProcessGroup {
    // A process group of its own, ended when the run ends: what the program
    // leaves running there ends with it, also once it has gone itself.
    OwnGroup,
    // This program's group, for a helper whose own runs must go whenever
    // whoever started the helper ends the helper's group.
    CallersGroup,
};

struct ProcessRun {
    QByteArray Output; // standard output only; standard error is discarded
    Error Err; // start failure, crash, non-zero status, time-out, too much output or read failure
};

// Waits for as long as the program runs.
inline constexpr int waitWithoutBound = -1;

// The most standard output one run may print. A real listing of thousands of
// networks is a few MB; past this the program is flooding, and keeping what
// it prints would take the memory of this program with it.
inline constexpr int runOutputLimitBytes = 16 * 1024 * 1024;

// Runs program with separate arguments (never through a shell), its window
// hidden, and collects its standard output until it ends. A program still
// running after timeoutMs, or that prints more than runOutputLimitBytes, is
// killed and reaped, and the run fails; the output read so far (at most the
// limit) is returned with the error. With ProcessGroup::OwnGroup the run
// ends the program's whole group on the way out (only on Linux).
ProcessRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs,
    ProcessGroup group = ProcessGroup::OwnGroup);

// Starts program without waiting for it and without keeping a handle on it.
// One that is to end with this program gets a process group of its own,
// which is ended as soon as the program itself has ended.
Error startProgramDetached(const QString& program, const QStringList& arguments,
    ProgramWindow window, ChildLifetime lifetime);

// Ends every program started by the two calls above that still runs, with
// what it started in its group, except those meant to outlive this program;
// one started later is ended at once. Called when this program ends, so that
// a hung listing or pre-scan program does not go on without it. A program
// that started a session of its own (a daemon) is left alone. Only on Linux:
// on Windows the programs are left to end by themselves (a job object that
// kills them on close would do it).
void endRunningPrograms();
