#include "platform/process_runner.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include "platform/tasks.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;
#endif

namespace {

// A killed program has no reason to linger; this only bounds the reaping.
constexpr int killWaitMs = 5000;

const QString startFailedFormat = QStringLiteral("%1 could not be started (%2)");
const QString crashedFormat = QStringLiteral("%1 crashed");
const QString exitStatusFormat = QStringLiteral("%1 exited with status %2");
const QString timedOutFormat = QStringLiteral("%1 did not finish within %2 s and was stopped");
const QString readFailedFormat = QStringLiteral("reading the output of %1 failed (%2)");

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

Error startProgramDetached(
    const QString& program, const QStringList& arguments, ProgramWindow window)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    hideWindow(process, window);
    if (!process.startDetached())
        return failure(startFailedFormat, program, process.errorString());
    return Error::none();
}

#else

// posix_spawn instead of QProcess::startDetached: Qt forks (twice) a copy of
// the whole program, which costs a page-table copy of every mapping on each
// pre-scan, while posix_spawn starts the program without copying. The child
// is reaped by a task of its own, so nothing waits for it here and no
// zombie is left; a child still running when the program ends goes on.
Error startProgramDetached(
    const QString& program, const QStringList& arguments, ProgramWindow window)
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
    // Without a thread the child is reaped only when this program ends.
    startBackgroundTask([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    });
    return Error::none();
}

#endif
