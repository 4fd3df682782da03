#include "platform/process_runner.h"

#include "core/never_destroyed.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include "platform/tasks.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;
#endif

namespace {

// A killed program has no reason to linger; this only bounds the reaping.
constexpr int killWaitMs = 5000;

const QString& startFailedFormat = neverDestroyed(QStringLiteral("%1 could not be started (%2)"));
const QString& crashedFormat = neverDestroyed(QStringLiteral("%1 crashed"));
const QString& exitStatusFormat = neverDestroyed(QStringLiteral("%1 exited with status %2"));
const QString& timedOutFormat
    = neverDestroyed(QStringLiteral("%1 did not finish within %2 s and was stopped"));
const QString& readFailedFormat
    = neverDestroyed(QStringLiteral("reading the output of %1 failed (%2)"));

void hideWindow(QProcess& process, ProgramWindow window)
{
#ifdef Q_OS_WIN
    if (window == ProgramWindow::Hidden)
        process.setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
#else
    Q_UNUSED(process);
    Q_UNUSED(window);
#endif
}

QString displayName(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    return name.isEmpty() ? program : name;
}

Error failure(const QString& format, const QString& program, const QString& detail = QString())
{
    return Error::of(detail.isNull() ? format.arg(displayName(program))
                                     : format.arg(displayName(program), detail));
}

#ifndef Q_OS_WIN

// The programs started here that may still run, so that the end of this
// program can end them too. Scan tasks add and remove entries, also while
// the exit handlers run, so the record is never destroyed.
struct RunningPrograms {
    std::mutex Mu;
    std::set<pid_t> Pids;
    bool Ended = false;
};

RunningPrograms& runningPrograms()
{
    static RunningPrograms& programs = *new RunningPrograms;
    return programs;
}

void addRunningProgram(pid_t pid)
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    if (programs.Ended)
        ::kill(pid, SIGKILL);
    else
        programs.Pids.insert(pid);
}

void removeRunningProgram(pid_t pid)
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    programs.Pids.erase(pid);
}

// Holds a run's pid in the record while the run waits for it. QProcess reaps
// the program inside its wait, so the pid leaves the record right after it
// is reaped; it could name another process only once the system has gone
// through every pid in between.
class RunningProgram {
public:
    explicit RunningProgram(qint64 pid)
        : Pid(static_cast<pid_t>(pid))
    {
        if (Pid > 0)
            addRunningProgram(Pid);
    }
    ~RunningProgram()
    {
        if (Pid > 0)
            removeRunningProgram(Pid);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

private:
    pid_t Pid;
};

#endif

} // namespace

ProcessRun runProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    // The object is created here, on the calling thread: scans call this from
    // threads of their own, and a QProcess may only be used on its own thread.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    hideWindow(process, ProgramWindow::Hidden);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs) && process.state() == QProcess::NotRunning)
        return { {}, failure(startFailedFormat, program, process.errorString()) };
#ifndef Q_OS_WIN
    const RunningProgram running(process.processId());
#endif

    if (!process.waitForFinished(timeoutMs) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(killWaitMs);
        return { process.readAllStandardOutput(),
            failure(timedOutFormat, program, QString::number(timeoutMs / 1000.0)) };
    }
    ProcessRun run { process.readAllStandardOutput(), Error::none() };
    if (process.exitStatus() == QProcess::CrashExit)
        run.Err = failure(crashedFormat, program);
    else if (process.error() == QProcess::ReadError)
        run.Err = failure(readFailedFormat, program, process.errorString());
    else if (process.exitCode() != 0)
        run.Err = failure(exitStatusFormat, program, QString::number(process.exitCode()));
    return run;
}

#ifdef Q_OS_WIN

Error startProgramDetached(const QString& program, const QStringList& arguments,
    ProgramWindow window, ChildLifetime lifetime)
{
    Q_UNUSED(lifetime);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    hideWindow(process, window);
    if (!process.startDetached())
        return failure(startFailedFormat, program, process.errorString());
    return Error::none();
}

void endRunningPrograms()
{ }

#else

// posix_spawn instead of QProcess::startDetached: Qt forks (twice) a copy of
// the whole program, which costs a page-table copy of every mapping on each
// pre-scan, while posix_spawn starts the program without copying. The child
// is reaped by a task of its own, so nothing waits for it here and no
// zombie is left. A child that is to end with the program is in the record of
// running programs until it has ended.
Error startProgramDetached(const QString& program, const QStringList& arguments,
    ProgramWindow window, ChildLifetime lifetime)
{
    Q_UNUSED(window);
    std::vector<QByteArray> words;
    words.reserve(static_cast<size_t>(arguments.size()) + 1);
    words.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int code = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (code != 0)
        return failure(startFailedFormat, program, QString::fromLocal8Bit(std::strerror(code)));
    const bool ends = lifetime == ChildLifetime::EndsWithProgram;
    if (ends)
        addRunningProgram(child);
    // Without a thread the child is reaped only when this program ends.
    startBackgroundTask([child, ends] {
        // Waits without reaping, so that the pid leaves the record while it
        // still names this child.
        siginfo_t info {};
        while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0
            && errno == EINTR) { }
        if (ends)
            removeRunningProgram(child);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    });
    return Error::none();
}

void endRunningPrograms()
{
    RunningPrograms& programs = runningPrograms();
    std::lock_guard<std::mutex> lock(programs.Mu);
    programs.Ended = true;
    for (pid_t pid : programs.Pids)
        ::kill(pid, SIGKILL);
}

#endif
