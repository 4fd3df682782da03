#pragma once

// Listing and pre-scan runs lead process groups of their own, so what ends
// this program from outside (Ctrl+C, which reaches the terminal's foreground
// group; kill; a closed terminal) no longer reaches what they started. Once
// this is called, SIGINT, SIGTERM, SIGHUP and SIGQUIT first end what
// endRunningPrograms ends, then end this program as they would have without
// it, so the exit status still names the signal. One that was ignored when
// the program started stays ignored. Call it in main before the first run.
// On Windows it does nothing: there the runs are left to end by themselves,
// as at a normal end.
void endRunningProgramsOnEndingSignals();
