/*
 * Launches a child through posix_spawnp and then watches for its end without collecting it.
 * spawnChild hands back a pid or an error; a ChildEnd built on that pid answers through waitid
 * with WNOWAIT, so the same end can be asked about repeatedly. waitUntilEnded sleeps between those
 * checks, on a pidfd if one could be opened and in short naps otherwise. reapChild comes last,
 * because it gives the pid up for reuse.
 */
#include <QtGlobal>

#ifndef Q_OS_WIN

#include "platform/child_process.h"

#include "platform/posix_descriptor.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char* const nullDevice = "/dev/null";

int openPidDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    // A kernel that lacks the call makes this -1 too, so both branches lead callers to the timed
    // checks.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

// The spawn's attributes and file actions, released on every return.
struct SpawnSetup {
    posix_spawnattr_t Attributes;
    posix_spawn_file_actions_t Actions;
    SpawnSetup()
    {
        posix_spawnattr_init(&Attributes);
        posix_spawn_file_actions_init(&Actions);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&Actions);
        posix_spawnattr_destroy(&Attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

SpawnedChild spawnChild(
    const QString& program, const QStringList& arguments, int outputFd, bool ownGroup)
{
    std::vector<QByteArray> words;
    words.reserve(static_cast<size_t>(arguments.size()) + 1);
    words.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    // These pointers refer to the buffers held in words, so words must stay alive and unchanged
    // until the spawn has returned.
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.Actions, 0, nullDevice, O_RDONLY, 0);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&setup.Actions, outputFd, 1);
        posix_spawn_file_actions_addopen(&setup.Actions, 2, nullDevice, O_WRONLY, 0);
    }
    // A program whose reader has gone should end as any program would, even
    // where a library of this one ignores the signal for itself.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&setup.Attributes, &defaults);
    short flags = POSIX_SPAWN_SETSIGDEF;
    if (ownGroup) {
        // Group 0 means the child's own pid.
        posix_spawnattr_setpgroup(&setup.Attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&setup.Attributes, flags);

    SpawnedChild child;
    // The failure code is the return value, not errno.
    const int code = posix_spawnp(
        &child.Pid, argv[0], &setup.Actions, &setup.Attributes, argv.data(), environ);
    if (code != 0)
        return { -1, Error::of(errnoText(code)) };
    return child;
}

ChildEnd::ChildEnd(pid_t pid)
    : Pid(pid)
    , Fd(openPidDescriptor(pid))
{ }

ChildEnd::~ChildEnd()
{
    if (Fd >= 0)
        ::close(Fd);
}

bool ChildEnd::ended(siginfo_t* info) const
{
    // Zeroed because WNOHANG also returns 0 while the child still runs; si_pid then stays 0 and
    // differs from Pid.
    siginfo_t seen {};
    int result = 0;
    while (
        (result = ::waitid(P_PID, static_cast<id_t>(Pid), &seen, WEXITED | WNOHANG | WNOWAIT)) < 0
        && errno == EINTR) { }
    // Without a child to wait for (a caller that reaps children of others),
    // there is nothing left to end.
    const bool gone = result < 0 || seen.si_pid == Pid;
    if (gone && info != nullptr)
        *info = seen;
    return gone;
}

bool ChildEnd::waitUntilEnded(int timeoutMs) const
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ended()) {
        long long waitMs = -1;
        if (timeoutMs >= 0) {
            // Recomputed each round, so early wake-ups do not extend the total. Without a pidfd, a
            // timeout of 50 gives naps of about 20, 20 and 10 ms, then false. A timeout of 0 still
            // checks once.
            waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                         .count();
            if (waitMs <= 0)
                return false;
        }
        if (Fd >= 0) {
            // The poll result is not needed: after an end, a timeout or an interruption, the loop
            // asks ended() again.
            pollfd watched { Fd, POLLIN, 0 };
            ::poll(&watched, 1, static_cast<int>(waitMs));
        } else {
            const long long napMs = waitMs < 0
                ? pollWithoutDescriptorMs
                : std::min<long long>(waitMs, pollWithoutDescriptorMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(napMs));
        }
    }
    return true;
}

void reapChild(pid_t pid)
{
    int status = 0;
    // Only an interrupted wait is repeated; any other failure, such as no such child, ends the
    // loop.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

#endif
