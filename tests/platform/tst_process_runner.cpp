/*
 * Runs small shell scripts through runProgram and startProgramDetached and checks what comes back.
 * runProgram waits for the program up to a limit in milliseconds and gives both output and error,
 * so a failed run still shows what was printed before it failed. startProgramDetached reports only
 * whether the start worked; what the program does afterwards is seen from a file it writes or from
 * /proc.
 */
#include "platform/process_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <thread>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

const QString shell = QStringLiteral("/bin/sh");
// Milliseconds, far more than the scripts that are meant to finish need. The test of a hung
// program passes its own short limit.
constexpr int bound = 10000;

// Signal 0 is not delivered, it only checks the target. A failure other than ESRCH, such as a lack
// of permission, still means that the process is there. A zombie that nobody has waited for counts
// as existing too.
bool processExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

class TestProcessRunner : public QObject {
    Q_OBJECT
private slots:
    void run_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("error");
        // The shell's printf turns the escapes into real bytes, and the carriage return has to
        // come back unconverted.
        QTest::newRow("success") << "printf 'a\\r\\nb\\n'" << QByteArray("a\r\nb\n") << QString();
        QTest::newRow("standard error stays out")
            << "echo out; echo err >&2; echo more" << QByteArray("out\nmore\n") << QString();
        // The message names the program by the last part of its path, sh for /bin/sh.
        QTest::newRow("non-zero status keeps the output")
            << "printf partial; exit 4" << QByteArray("partial") << "sh exited with status 4";
        // $$ is the shell itself, so it dies from a signal and has no exit status to report.
        QTest::newRow("crash") << "echo before; kill -SEGV $$" << QByteArray("before\n")
                               << "sh crashed";
        // cat ends only when its input does. With standard input left open the run would last
        // until the limit.
        QTest::newRow("no input to wait for")
            << "cat; echo done" << QByteArray("done\n") << QString();
    }
    void run()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, output);
        QFETCH(QString, error);
        const ProcessRun result = runProgram(shell, { "-c", script }, bound);
        QCOMPARE(result.Output, output);
        QCOMPARE(result.Err.Message, error);
    }

    // A pipe holds far less than this; the output has to be read while the
    // program runs.
    void largeOutputIsReadWhole()
    {
        // tr turns the zero bytes into x, so size and count together show that nothing was lost
        // and that the e from standard error was not mixed in.
        const ProcessRun result = runProgram(
            shell, { "-c", "head -c 3000000 /dev/zero | tr '\\0' x; echo e >&2" }, bound);
        QVERIFY2(!result.Err, qPrintable(result.Err.Message));
        QCOMPARE(result.Output.size(), 3000000);
        QCOMPARE(result.Output.count('x'), 3000000);
    }

    void missingProgram()
    {
        const ProcessRun result
            = runProgram(QStringLiteral("/nonexistent/wifi-listing"), {}, bound);
        QVERIFY(result.Output.isEmpty());
        QVERIFY2(result.Err.Message.startsWith(QLatin1String("wifi-listing could not be started")),
            qPrintable(result.Err.Message));
    }

    void hungProgramIsStopped()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        // The shell notes its own id, then exec puts sleep in its place under the same id, so the
        // file names the very process that has to be stopped.
        const ProcessRun result = runProgram(
            shell, { "-c", "echo started; echo $$ > '" + pidFile + "'; exec sleep 60" }, 300);
        QCOMPARE(
            result.Err.Message, QStringLiteral("sh did not finish within 0.3 s and was stopped"));
        QCOMPARE(result.Output, QByteArray("started\n"));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 pid = file.readAll().trimmed().toLongLong();
        QVERIFY(pid > 0);
        // Holds only once the process has been killed and also waited for.
        QVERIFY(!processExists(pid));
    }

    // Scans run on threads of their own, without an event loop.
    void runsOnAThreadWithoutEventLoop()
    {
        ProcessRun result;
        std::thread worker([&result] {
            result = runProgram(shell, { "-c", "echo hi; exit 2" }, bound);
        });
        // The worker fills result through a reference, so it is read only after the join.
        worker.join();
        QCOMPARE(result.Output, QByteArray("hi\n"));
        QCOMPARE(result.Err.Message, QStringLiteral("sh exited with status 2"));
    }

    void detachedStart()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("ran"));
        // The text is written under another name and then moved, so marker never exists with only
        // part of its content.
        const QString script = "sleep 0.2; echo \"$1\" > '" + marker + ".part'; mv '" + marker
            + ".part' '" + marker + "'";
        // After the script, sh becomes $0 and "one arg" becomes $1. The space shows that an
        // argument arrives whole: split up, $1 would be just "one".
        QVERIFY(!startProgramDetached(shell, { "-c", script, "sh", "one arg" },
            ProgramWindow::Shown, ChildLifetime::EndsWithProgram));
        QTRY_VERIFY(QFile::exists(marker));
        QFile file(marker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("one arg\n"));

        const Error missing = startProgramDetached(QStringLiteral("/nonexistent/prog"), {},
            ProgramWindow::Hidden, ChildLifetime::EndsWithProgram);
        QVERIFY(missing);
        QVERIFY2(missing.Message.startsWith(QLatin1String("prog could not be started")),
            qPrintable(missing.Message));
    }

#ifndef Q_OS_WIN
    // Nothing waits for a detached program, yet none is left behind as a
    // zombie once it has ended.
    void detachedProgramsAreReaped()
    {
        // Alternates the lifetimes: rounds 0, 2 and 4 end with this program, 1 and 3 outlive it.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!startProgramDetached(QStringLiteral("true"), {}, ProgramWindow::Hidden,
                i % 2 == 0 ? ChildLifetime::EndsWithProgram : ChildLifetime::OutlivesProgram));
        // Counting running and sleeping children next to zombies keeps the check from passing
        // while the programs are still at work.
        QTRY_COMPARE(childrenInState('Z') + childrenInState('R') + childrenInState('S'), 0);
    }
#endif

private:
#ifndef Q_OS_WIN
    // How many children of this process are in the given state.
    static int childrenInState(char state)
    {
        const QByteArray self = QByteArray::number(::getpid());
        int count = 0;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString& entry : entries) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            // Entries that are not processes, and processes that ended since the listing, have no
            // stat file that opens.
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            // pid (comm) state ppid ...: comm may hold spaces and parentheses.
            const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
            // For "42 (sh) S 7 ..." the rest starts with "S" and "7": the state comes first, then
            // the parent's id.
            if (rest.size() > 1 && rest[1] == self && rest[0].size() == 1 && rest[0][0] == state)
                ++count;
        }
        return count;
    }
#endif
};

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_process_runner.moc"
