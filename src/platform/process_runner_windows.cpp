#include "platform/process_runner.h"

#ifdef Q_OS_WIN

#include "platform/process_failures.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <windows.h>

namespace {

// A killed program has no reason to linger; this only bounds the reaping.
constexpr int killWaitMs = 5000;

void hideWindow(QProcess& process, ProgramWindow window)
{
    if (window == ProgramWindow::Hidden)
        process.setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
}

// Takes what the program has printed, one byte past the limit at most, so
// that a flood is seen without keeping it.
bool takeOutput(QProcess& process, QByteArray& output)
{
    output += process.read(runOutputLimitBytes + 1 - output.size());
    return output.size() <= runOutputLimitBytes;
}

} // namespace

ProcessRun runProgram(
    const QString& program, const QStringList& arguments, int timeoutMs, ProcessGroup group)
{
    Q_UNUSED(group);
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
        return { {}, startFailure(program, process.errorString()) };

    // -1 never expires, as waitWithoutBound means.
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray output;
    Error stopped;
    for (;;) {
        if (!takeOutput(process, output)) {
            stopped = outputLimitFailure(program);
            break;
        }
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            stopped = timeOutFailure(program, timeoutMs);
            break;
        }
        process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    if (stopped) {
        process.kill();
        process.waitForFinished(killWaitMs);
        output.truncate(runOutputLimitBytes);
        return { output, stopped };
    }
    ProcessRun run { output, Error::none() };
    if (process.exitStatus() == QProcess::CrashExit)
        run.Err = crashFailure(program);
    else if (process.error() == QProcess::ReadError)
        run.Err = readFailure(program, process.errorString());
    else if (process.exitCode() != 0)
        run.Err = exitStatusFailure(program, process.exitCode());
    return run;
}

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
        return startFailure(program, process.errorString());
    return Error::none();
}

void endRunningPrograms()
{ }

#endif
