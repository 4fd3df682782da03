#pragma once

// Starting a child program and seeing it end, without reaping it before its
// pid and group have been dealt with. Not for Windows.

#include "core/error.h"

#include <QString>
#include <QStringList>
#include <csignal>
#include <sys/types.h>

struct SpawnedChild {
    pid_t Pid = -1;
    Error Err;
};

// Starts program with separate arguments, standard input from /dev/null.
// With outputFd >= 0 its standard output goes there and its standard error
// to /dev/null; otherwise both are this program's. With ownGroup it leads a
// process group of its own, whose id is its pid.
SpawnedChild spawnChild(
    const QString& program, const QStringList& arguments, int outputFd, bool ownGroup);

// Tells when one child has ended; it is left unreaped, so that its pid and
// its group id keep naming it until reapChild. Through a pidfd where the
// kernel has them, so that a wait wakes the moment the child ends.
class ChildEnd {
public:
    explicit ChildEnd(pid_t pid);
    ~ChildEnd();
    ChildEnd(const ChildEnd&) = delete;
    ChildEnd& operator=(const ChildEnd&) = delete;

    // Whether the child has ended; then info says how.
    bool ended(siginfo_t* info = nullptr) const;
    // Waits until the child has ended or timeoutMs has passed (-1: no bound).
    bool waitUntilEnded(int timeoutMs) const;
    // What to poll for the end, or -1 when the end must be looked for every
    // pollWithoutDescriptorMs.
    int descriptor() const { return Fd; }

    static constexpr int pollWithoutDescriptorMs = 20;

private:
    pid_t Pid;
    int Fd = -1;
};

// Reaps a child that has ended, or waits for it to end first.
void reapChild(pid_t pid);
