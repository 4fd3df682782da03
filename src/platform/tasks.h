#pragma once

#include <functional>

// Runs work on a detached thread of its own. Nothing waits for it at process
// exit, so a task blocked in an external program or in runOnGuiThread never
// holds up the end of the program.
void startBackgroundTask(std::function<void()> work);

// Runs work on the GUI thread and waits until it has run. Called on the GUI
// thread it runs directly (a blocking queued call to oneself deadlocks).
// Before the event loop runs, the call waits for it; after it has ended, the
// call never returns and its task is abandoned with the process.
void runOnGuiThread(const std::function<void()>& work);
