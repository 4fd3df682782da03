#pragma once

#include "core/error.h"

#include <functional>

// Runs work on a detached thread of its own. Nothing waits for it at process
// exit, so a task blocked in an external program or in runOnGuiThread never
// holds up the end of the program. When no thread can be had (the system is
// out of threads or memory), work does not run and the error says why.
Error startBackgroundTask(std::function<void()> work);

// How startBackgroundTask gets its thread: it hands over the work and throws
// what std::thread throws when it cannot start one. Replaceable so that a
// system without spare threads can be shown; returns the one it replaces.
using TaskThreadStarter = void (*)(std::function<void()> work);
TaskThreadStarter setTaskThreadStarter(TaskThreadStarter starter);
// The starter used unless another is set: a detached std::thread.
void startDetachedThread(std::function<void()> work);

// Runs work on the GUI thread and waits until it has run. Called on the GUI
// thread it runs directly (a blocking queued call to oneself deadlocks).
// Before the event loop runs, the call waits for it; after it has ended, the
// call never returns and its task is abandoned with the process.
void runOnGuiThread(const std::function<void()>& work);
