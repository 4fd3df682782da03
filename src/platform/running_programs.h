#pragma once

// The record of programs started here that are to end with this program.
// Not for Windows.
//
// Each entry is what kill() takes to end one: a process group as minus its
// id, or a single pid. An entry stays only while the program it names (the
// leader, for a group) has not been reaped: until then its pid cannot be
// given to another process, and a group id stays the group's, so the end of
// this program never signals a process that is not its own.

#include <sys/types.h>

// Adds target; once the record has been ended, ends target at once instead.
void addRunningProgram(pid_t target);
void removeRunningProgram(pid_t target);
// Ends every target in the record, and every one added later.
void endRecordedPrograms();
// Ends every target in the record, for a signal handler: async-signal-safe,
// it takes no lock and allocates nothing. It reads a fixed table that mirrors
// the record, so it misses the targets that found the table full, and one
// whose program is being started while it runs. An entry leaves the table
// before its leader is reaped, as it leaves the record.
void endRecordedProgramsFromSignal();
