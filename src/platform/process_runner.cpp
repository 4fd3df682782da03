#include "platform/process_runner.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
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
