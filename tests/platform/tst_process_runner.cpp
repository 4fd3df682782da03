/*
 * Runs real shell scripts through the waiting runner and the detached starter, then checks the
 * output, the exact error text and which processes are left. Scripts that leave processes behind
 * mostly write their pids to a file whose path they get as $0, the argument after the script of sh
 * -c. The test reads that file back once the script has written it and asks whether those
 * processes still run. Where a process may need a moment to go, the check polls; a plain check
 * means the state must already hold.
 */
#include "platform/process_runner.h"

#include "../support/process_state.h"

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

// Error messages name a program by the last part of its path, which is why the expected texts
// begin with "sh".
const QString shell = QStringLiteral("/bin/sh");
// Milliseconds. Shorter than the 60 s sleeps in the scripts, so a run that wrongly waits for one
// fails with a time-out error instead of passing late.
constexpr int bound = 10000;

// Signal 0 delivers nothing and only tests the pid. Any failure other than ESRCH, such as EPERM,
// still means that the process exists. A zombie counts as existing too, so false also says that
// the process has been reaped.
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
        // The shell's printf turns the escapes into real bytes, so this row shows that CR LF comes
        // through untranslated.
        QTest::newRow("success") << "printf 'a\\r\\nb\\n'" << QByteArray("a\r\nb\n") << QString();
        QTest::newRow("standard error stays out")
            << "echo out; echo err >&2; echo more" << QByteArray("out\nmore\n") << QString();
        QTest::newRow("non-zero status keeps the output")
            << "printf partial; exit 4" << QByteArray("partial") << "sh exited with status 4";
        // The shell sends the signal to itself, so it ends without an exit status and the message
        // gives none.
        QTest::newRow("crash") << "echo before; kill -SEGV $$" << QByteArray("before\n")
                               << "sh crashed";
        // cat returns only at the end of its input; with standard input left open the run would
        // last until the bound.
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
        // Zero bytes are turned into x so that they can be counted: size and count both being
        // 3000000 leaves no room for a stray byte from standard error.
        const ProcessRun result = runProgram(
            shell, { "-c", "head -c 3000000 /dev/zero | tr '\\0' x; echo e >&2" }, bound);
        QVERIFY2(!result.Err, qPrintable(result.Err.Message));
        QCOMPARE(result.Output.size(), 3000000);
        QCOMPARE(result.Output.count('x'), 3000000);
    }

    // A run reads at most 16 MiB (16777216 bytes) of output; one byte more
    // ends it and its group, and what was read up to the limit is kept.
    void outputLimit_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("error");
        const QString tooMuch
            = QStringLiteral("sh printed more than 16 MiB of output and was stopped");
        // The limit itself is still allowed: 16777216 bytes give no error.
        QTest::newRow("exactly the limit") << "head -c 16777216 /dev/zero" << 16777216 << QString();
        QTest::newRow("one byte past the limit")
            << "head -c 16777217 /dev/zero" << 16777216 << tooMuch;
        // The script's own exit status of 0 must not hide the error about the limit.
        QTest::newRow("past the limit, then a clean exit")
            << "head -c 20000000 /dev/zero; exit 0" << 16777216 << tooMuch;
        // exec keeps the shell's pid, so the pid written beforehand is that of the flooding cat.
        QTest::newRow("a flood that never ends")
            << "echo $$ > \"$0\"; exec cat /dev/zero" << 16777216 << tooMuch;
        // Here the shell only waits while its child writes. Both pids are recorded, so ending the
        // shell alone would not pass.
        QTest::newRow("a flood from a child")
            << "cat /dev/zero & echo $! >> \"$0\"; echo $$ >> \"$0\"; wait" << 16777216 << tooMuch;
    }
    void outputLimit()
    {
        QFETCH(QString, script);
        QFETCH(int, kept);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pids"));
        const ProcessRun result = runProgram(shell, { "-c", script, pidFile }, bound);
        QCOMPARE(result.Err.Message, error);
        QCOMPARE(result.Output.size(), kept);
        QCOMPARE(result.Output, QByteArray(kept, '\0'));
        // The first three rows record no pids, so an empty list is not treated as a failure here.
        const QList<int> pids = pidsIn(pidFile);
        QTRY_COMPARE(stillRunning(pids), QList<int>());
        killAll(pids);
    }

#ifndef Q_OS_WIN
    // A run ends with its program, whatever that program left running in
    // its group; a time-out ends the whole group too.
    void groupEndsWithTheRun_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("error");
        // 300 ms appears as 0.3 s in the message, and what was printed before the time-out is
        // kept.
        QTest::newRow("a time-out while it waits for a child")
            << "sleep 60 & echo $! >> \"$0\"; echo $$ >> \"$0\"; echo started; wait" << 300
            << QByteArray("started\n")
            << QStringLiteral("sh did not finish within 0.3 s and was stopped");
        // The sleep inherits the output pipe and keeps it open for 60 s. The run has to end with
        // the shell and not wait for the end of the output.
        QTest::newRow("a child left holding the output")
            << "sleep 60 & echo $! >> \"$0\"; echo done" << bound << QByteArray("done\n")
            << QString();
        // The subshell exits at once, so the sleep is no longer a child of the program; it can
        // still be reached through the process group.
        QTest::newRow("a grandchild whose parent has gone")
            << "(sleep 60 & echo $! >> \"$0\"); echo done" << bound << QByteArray("done\n")
            << QString();
        // With its output sent to /dev/null the child does not hold the pipe, yet it must be ended
        // all the same, and the program's status 3 still reported.
        QTest::newRow("a child left behind by a failing program")
            << "sleep 60 >/dev/null & echo $! >> \"$0\"; exit 3" << bound << QByteArray()
            << QStringLiteral("sh exited with status 3");
    }
    void groupEndsWithTheRun()
    {
        QFETCH(QString, script);
        QFETCH(int, timeoutMs);
        QFETCH(QByteArray, output);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pids"));
        const ProcessRun result = runProgram(shell, { "-c", script, pidFile }, timeoutMs);
        QCOMPARE(result.Err.Message, error);
        QCOMPARE(result.Output, output);
        const QList<int> pids = pidsIn(pidFile);
        // An empty list would let the next comparison pass without having looked at any process.
        QVERIFY(!pids.isEmpty());
        QTRY_COMPARE(stillRunning(pids), QList<int>());
        killAll(pids);
    }

    // What may outlive a run: a program that started a session of its own,
    // and, for a run in the caller's group, what the program left there.
    void whatOutlivesTheRun_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("inCallersGroup");
        // The daemon writes its pid once it leads its own session, so the
        // run cannot end before it got away.
        QTest::newRow("a daemon")
            << "setsid sh -c 'echo $$ > \"$1\"; exec sleep 60' sh \"$0\" >/dev/null 2>&1 &\n"
               "while [ ! -s \"$0\" ]; do sleep 0.01; done"
            << int(ProcessGroup::OwnGroup) << false;
        // The sleep must not hold the output pipe, hence the redirect. The pid is written in the
        // foreground, so it is in the file before the shell exits.
        QTest::newRow("a child of a run in the caller's group")
            << "sleep 60 >/dev/null & echo $! > \"$0\"" << int(ProcessGroup::CallersGroup) << true;
    }
    void whatOutlivesTheRun()
    {
        QFETCH(QString, script);
        QFETCH(int, group);
        QFETCH(bool, inCallersGroup);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pids"));
        const ProcessRun result
            = runProgram(shell, { "-c", script, pidFile }, bound, ProcessGroup(group));
        const QList<int> pids = pidsIn(pidFile);
        QCOMPARE(pids.size(), 1);
        // Both facts are taken while the process may still be alive, before killAll. The checks
        // come after it, so a failing one does not leave a 60 s sleep behind.
        const bool runs = stillRuns(pids[0]);
        const bool sameGroup = ::getpgid(pids[0]) == ::getpgrp();
        killAll(pids);
        QVERIFY2(!result.Err, qPrintable(result.Err.Message));
        QVERIFY(runs);
        QCOMPARE(sameGroup, inCallersGroup);
    }
#endif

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
        // exec puts sleep in the shell's place under the same pid, so the file names the very
        // process that has to be stopped.
        const ProcessRun result = runProgram(
            shell, { "-c", "echo started; echo $$ > '" + pidFile + "'; exec sleep 60" }, 300);
        QCOMPARE(
            result.Err.Message, QStringLiteral("sh did not finish within 0.3 s and was stopped"));
        QCOMPARE(result.Output, QByteArray("started\n"));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 pid = file.readAll().trimmed().toLongLong();
        QVERIFY(pid > 0);
        // Not polled: the program must be gone and reaped by the time runProgram returns, as a
        // zombie would still be found.
        QVERIFY(!processExists(pid));
    }

    // Scans run on threads of their own, without an event loop.
    void runsOnAThreadWithoutEventLoop()
    {
        ProcessRun result;
        std::thread worker([&result] {
            result = runProgram(shell, { "-c", "echo hi; exit 2" }, bound);
        });
        // result is written by the worker, so it may be read only after the join.
        worker.join();
        QCOMPARE(result.Output, QByteArray("hi\n"));
        QCOMPARE(result.Err.Message, QStringLiteral("sh exited with status 2"));
    }

    void detachedStart()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("ran"));
        // The text goes to a .part file that is then renamed, so once the marker exists its
        // content is complete. Polling for a file written in place could find it still empty.
        const QString script = "sleep 0.2; echo \"$1\" > '" + marker + ".part'; mv '" + marker
            + ".part' '" + marker + "'";
        // "sh" becomes $0 and "one arg" becomes $1, which shows that an argument with a space
        // arrives in one piece.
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
        // Even rounds use EndsWithProgram and odd ones OutlivesProgram, so both ways of starting
        // are covered.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!startProgramDetached(QStringLiteral("true"), {}, ProgramWindow::Hidden,
                i % 2 == 0 ? ChildLifetime::EndsWithProgram : ChildLifetime::OutlivesProgram));
        // Running and sleeping children are counted along with zombies; counting zombies alone
        // could give 0 before the programs had even ended.
        QTRY_COMPARE(childrenInState('Z') + childrenInState('R') + childrenInState('S'), 0);
    }
#endif

#ifndef Q_OS_WIN
    // A program started without waiting that is to end with this program
    // takes what it left in its group with it when it ends; one meant to
    // outlive this program leaves its children alone.
    void detachedProgramsGroup_data()
    {
        QTest::addColumn<int>("lifetime");
        QTest::addColumn<bool>("childStays");
        QTest::newRow("ends with the program") << int(ChildLifetime::EndsWithProgram) << false;
        QTest::newRow("outlives the program") << int(ChildLifetime::OutlivesProgram) << true;
    }
    void detachedProgramsGroup()
    {
        QFETCH(int, lifetime);
        QFETCH(bool, childStays);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pids"));
        const QString leaderFile = dir.filePath(QStringLiteral("leader"));
        QVERIFY(!startProgramDetached(shell,
            { "-c", "sleep 60 >/dev/null & echo $! > \"$0\"; echo $$ > \"$1\"", pidFile,
                leaderFile },
            ProgramWindow::Hidden, ChildLifetime(lifetime)));
        // The script writes the sleep's pid first and the leader's second, so once the leader's
        // pid can be read the other file is complete.
        QTRY_COMPARE(pidsIn(leaderFile).size(), 1);
        const QList<int> pids = pidsIn(pidFile);
        QCOMPARE(pids.size(), 1);
        // Its group is ended before the leader is reaped.
        QTRY_VERIFY(!processExists(pidsIn(leaderFile)[0]));
        // The leader is gone by now, so one look is enough for a child that stays, while a child
        // that was signalled may need a moment to disappear.
        if (childStays)
            QVERIFY(stillRuns(pids[0]));
        else
            QTRY_COMPARE(stillRunning(pids), QList<int>());
        killAll(pids);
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
        // Entries without a readable stat file, such as a process that ended after the listing,
        // are skipped.
        for (const QString& entry : entries) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // For "42 (a) b) S 7 1" the text after the last parenthesis splits into S, 7 and 1, so
            // rest[0] is the state and rest[1] the parent's pid.
            const QByteArray line = stat.readAll();
            // pid (comm) state ppid ...: comm may hold spaces and parentheses.
            const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (rest.size() > 1 && rest[1] == self && rest[0].size() == 1 && rest[0][0] == state)
                ++count;
        }
        return count;
    }
#endif
};

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_process_runner.moc"
