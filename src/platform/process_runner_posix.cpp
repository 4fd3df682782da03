#include "platform/process_runner.h"

#ifndef Q_OS_WIN

#include "platform/child_process.h"
#include "platform/posix_descriptor.h"
#include "platform/process_failures.h"
#include "platform/running_programs.h"
#include "platform/tasks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// A killed program has no reason to linger; this only bounds the wait for
// it, so that one stuck in the kernel does not hold up its caller.
constexpr int killWaitMs = 5000;
// What a pipe holds; one read takes no more.
constexpr int readChunkBytes = 64 * 1024;

enum class RunEnd { Ended, TimedOut, TooMuchOutput, ReadFailed };

struct Collected {
    QByteArray Output;
    RunEnd End = RunEnd::Ended;
    int ReadErrno = 0;
};

enum class Drained { Open, Closed, Full, Failed };

// Reads what the pipe holds now, up to one byte past the limit, so that a
// flood is seen without keeping it.
Drained drain(int fd, Collected& collected)
{
    QByteArray& output = collected.Output;
    for (;;) {
        const int room = runOutputLimitBytes + 1 - output.size();
        if (room <= 0)
            return Drained::Full;
        const int had = output.size();
        const int want = std::min(room, readChunkBytes);
        output.resize(had + want);
        const ssize_t got = ::read(fd, output.data() + had, static_cast<size_t>(want));
        output.resize(had + static_cast<int>(std::max<ssize_t>(got, 0)));
        if (got > 0 || (got < 0 && errno == EINTR))
            continue;
        if (got == 0)
            return Drained::Closed;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return Drained::Open;
        collected.ReadErrno = errno;
        return Drained::Failed;
    }
}

// Reads the program's output until the program ends, the time is up or the
// output passes the limit. The run ends with the program, not with the end
// of its output: what it left behind may hold the pipe open.
Collected collectOutput(int fd, const ChildEnd& child, int timeoutMs)
{
    Collected collected;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool open = true;
    const auto read = [&] {
        switch (drain(fd, collected)) {
        case Drained::Full:
            collected.End = RunEnd::TooMuchOutput;
            return false;
        case Drained::Failed:
            collected.End = RunEnd::ReadFailed;
            return false;
        case Drained::Closed:
            open = false;
            return true;
        case Drained::Open:
            return true;
        }
        return true;
    };
    for (;;) {
        if (open && !read())
            return collected;
        if (child.ended()) {
            // What it printed just before it ended may still be in the pipe.
            if (open)
                read();
            return collected;
        }
        long long waitMs = -1;
        if (timeoutMs >= 0) {
            waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                         .count();
            if (waitMs <= 0) {
                collected.End = RunEnd::TimedOut;
                return collected;
            }
        }
        pollfd watched[2];
        nfds_t count = 0;
        if (open)
            watched[count++] = { fd, POLLIN, 0 };
        if (child.descriptor() >= 0)
            watched[count++] = { child.descriptor(), POLLIN, 0 };
        else if (waitMs < 0 || waitMs > ChildEnd::pollWithoutDescriptorMs)
            waitMs = ChildEnd::pollWithoutDescriptorMs;
        ::poll(watched, count, static_cast<int>(waitMs));
    }
}

// The child has ended and is not reaped yet, so target still names only
// what it started: what is left in its group is ended before the group's id
// can be given to another.
void finishEndedChild(pid_t pid, pid_t target)
{
    if (target < 0)
        ::kill(target, SIGKILL);
    if (target != 0)
        removeRunningProgram(target);
    reapChild(pid);
}

// Without a thread the child is reaped only when this program ends.
void finishInBackground(pid_t pid, pid_t target)
{
    startBackgroundTask([pid, target] {
        ChildEnd(pid).waitUntilEnded(waitWithoutBound);
        finishEndedChild(pid, target);
    });
}

Error runError(
    const QString& program, int timeoutMs, const Collected& collected, const siginfo_t& info)
{
    switch (collected.End) {
    case RunEnd::TimedOut:
        return timeOutFailure(program, timeoutMs);
    case RunEnd::TooMuchOutput:
        return outputLimitFailure(program);
    case RunEnd::ReadFailed:
        return readFailure(program, errnoText(collected.ReadErrno));
    case RunEnd::Ended:
        break;
    }
    if (info.si_code != CLD_EXITED)
        return crashFailure(program);
    if (info.si_status != 0)
        return exitStatusFailure(program, info.si_status);
    return Error::none();
}

} // namespace

// posix_spawn instead of QProcess: it can start the program in a group of
// its own, and it leaves the reaping to this code, so that a group is
// ended while its id is still its own.
ProcessRun runProgram(
    const QString& program, const QStringList& arguments, int timeoutMs, ProcessGroup group)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return { {}, startFailure(program, errnoText(errno)) };
    Descriptor readEnd;
    readEnd.fd = ends[0];
    Descriptor writeEnd;
    writeEnd.fd = ends[1];
    const bool ownGroup = group == ProcessGroup::OwnGroup;
    const SpawnedChild child = spawnChild(program, arguments, writeEnd.fd, ownGroup);
    ::close(writeEnd.release());
    if (child.Err)
        return { {}, startFailure(program, child.Err.Message) };
    const pid_t target = ownGroup ? -child.Pid : child.Pid;
    addRunningProgram(target);
    ::fcntl(readEnd.fd, F_SETFL, ::fcntl(readEnd.fd, F_GETFL) | O_NONBLOCK);

    const ChildEnd end(child.Pid);
    Collected collected = collectOutput(readEnd.fd, end, timeoutMs);
    const bool stopped = collected.End != RunEnd::Ended;
    if (stopped) {
        ::kill(target, SIGKILL);
        collected.Output.truncate(runOutputLimitBytes);
    }
    siginfo_t info {};
    if (stopped && !end.waitUntilEnded(killWaitMs)) {
        finishInBackground(child.Pid, target);
    } else {
        end.ended(&info);
        finishEndedChild(child.Pid, target);
    }
    return { std::move(collected.Output), runError(program, timeoutMs, collected, info) };
}

// posix_spawn instead of QProcess::startDetached: Qt forks (twice) a copy of
// the whole program, which costs a page-table copy of every mapping on each
// pre-scan, while posix_spawn starts the program without copying.
Error startProgramDetached(const QString& program, const QStringList& arguments,
    ProgramWindow window, ChildLifetime lifetime)
{
    Q_UNUSED(window);
    const bool ends = lifetime == ChildLifetime::EndsWithProgram;
    const SpawnedChild child = spawnChild(program, arguments, -1, ends);
    if (child.Err)
        return startFailure(program, child.Err.Message);
    if (ends)
        addRunningProgram(-child.Pid);
    finishInBackground(child.Pid, ends ? -child.Pid : 0);
    return Error::none();
}

void endRunningPrograms()
{
    endRecordedPrograms();
}

#endif
