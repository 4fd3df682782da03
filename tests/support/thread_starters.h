#pragma once

// Stand-ins for the way background tasks get their thread: one that fails as
// std::thread does when the system has no thread left, one that only counts
// the tasks it is given and never runs them, and one that runs them as the
// program does and counts those still running, so that a test can wait for
// its tasks before it ends.

#include "platform/tasks.h"

#include <QtTest>
#include <atomic>
#include <system_error>
#include <thread>

inline void failToStartThread(std::function<void()>)
{
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

inline std::atomic<int>& countedTasks()
{
    static std::atomic<int> count { 0 };
    return count;
}

inline void countTaskWithoutRunning(std::function<void()>)
{
    ++countedTasks();
}

// Uses starter for as long as it lives.
class ThreadStarterScope {
public:
    explicit ThreadStarterScope(TaskThreadStarter starter)
        : Saved(setTaskThreadStarter(starter))
    {
        countedTasks() = 0;
    }
    ~ThreadStarterScope() { setTaskThreadStarter(Saved); }
    ThreadStarterScope(const ThreadStarterScope&) = delete;
    ThreadStarterScope& operator=(const ThreadStarterScope&) = delete;

private:
    TaskThreadStarter Saved;
};

inline std::atomic<int>& runningTasks()
{
    static std::atomic<int> count { 0 };
    return count;
}

// A detached thread, as the program's own starter gives, that counts itself.
inline void startCountedThread(std::function<void()> work)
{
    ++runningTasks();
    try {
        std::thread([work = std::move(work)]() mutable {
            // The work and what it holds are gone before the count drops.
            {
                const std::function<void()> job = std::move(work);
                job();
            }
            --runningTasks();
        }).detach();
    } catch (...) {
        --runningTasks();
        throw;
    }
}

// Counts the tasks started while it lives. A test that starts real tasks
// holds one and waits for them before it ends: a task still running when the
// test ends would run on into the exit handlers, and one that reaches for the
// test's window after the test has deleted it would find it gone.
class CountedTasks {
public:
    CountedTasks()
        : Saved(setTaskThreadStarter(&startCountedThread))
    { }
    ~CountedTasks() { setTaskThreadStarter(Saved); }
    CountedTasks(const CountedTasks&) = delete;
    CountedTasks& operator=(const CountedTasks&) = delete;

    // Runs the event loop meanwhile: a task may be waiting for the GUI thread.
    static bool waitForAll(int timeoutMs = 30000)
    {
        return QTest::qWaitFor([] { return runningTasks() == 0; }, timeoutMs);
    }

private:
    TaskThreadStarter Saved;
};
