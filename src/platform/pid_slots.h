#pragma once

// A fixed set of process ids that a signal handler may read while other
// threads change it. The handler may have interrupted any of those threads,
// even one inside malloc or holding a lock, so the set takes neither: only
// atomic loads and compare-exchanges on slots of its own. Not for Windows.

#include <atomic>
#include <cstddef>
#include <sys/types.h>

template <std::size_t Capacity> class PidSlots {
public:
    static_assert(std::atomic<pid_t>::is_always_lock_free,
        "a signal handler may only touch atomics that take no lock");

    // Whether pid found a free slot. 0 marks a free slot, so it is never held.
    bool add(pid_t pid)
    {
        if (pid == 0)
            return false;
        for (std::atomic<pid_t>& slot : Slots) {
            pid_t free = 0;
            if (slot.compare_exchange_strong(free, pid))
                return true;
        }
        return false;
    }

    // Frees one slot that holds pid, if any does.
    void remove(pid_t pid)
    {
        if (pid == 0)
            return;
        for (std::atomic<pid_t>& slot : Slots) {
            pid_t held = pid;
            if (slot.compare_exchange_strong(held, 0))
                return;
        }
    }

    // Calls visit with every pid held; as async-signal-safe as visit is.
    template <typename Visit> void forEach(Visit visit) const
    {
        for (const std::atomic<pid_t>& slot : Slots) {
            const pid_t pid = slot.load();
            if (pid != 0)
                visit(pid);
        }
    }

private:
    // Zero, every slot free, before any code runs: a set at namespace scope
    // needs no constructor, and has nothing to destroy at exit.
    std::atomic<pid_t> Slots[Capacity] {};
};
