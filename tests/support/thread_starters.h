#pragma once

// Stand-ins for the way background tasks get their thread: one that fails as
// std::thread does when the system has no thread left, and one that only
// counts the tasks it is given and never runs them.

#include "platform/tasks.h"

#include <atomic>
#include <system_error>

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
