#include <QtTest>

#ifndef Q_OS_WIN
#include "platform/child_process.h"
#include "platform/running_programs.h"

#include <csignal>

namespace {

constexpr int bound = 10000;

} // namespace
#endif

class TestRunningPrograms : public QObject {
    Q_OBJECT
private slots:
#ifndef Q_OS_WIN
    // What a signal handler ends is what the record holds at that moment:
    // a group that has left the record, whose id may soon name another's,
    // is not signalled.
    void aSignalEndsOnlyTheGroupsInTheRecord()
    {
        const QStringList sleeps { QStringLiteral("-c"), QStringLiteral("sleep 60 & wait") };
        const SpawnedChild kept = spawnChild(QStringLiteral("/bin/sh"), sleeps, -1, true);
        const SpawnedChild left = spawnChild(QStringLiteral("/bin/sh"), sleeps, -1, true);
        QVERIFY(!kept.Err);
        QVERIFY(!left.Err);
        addRunningProgram(-kept.Pid);
        addRunningProgram(-left.Pid);
        removeRunningProgram(-left.Pid);

        endRecordedProgramsFromSignal();
        const ChildEnd keptEnd(kept.Pid);
        const bool keptEnded = keptEnd.waitUntilEnded(bound);
        // Signalled in the same sweep, it would have ended by now as well.
        const bool leftRuns = !ChildEnd(left.Pid).ended();
        ::kill(-kept.Pid, SIGKILL);
        ::kill(-left.Pid, SIGKILL);
        removeRunningProgram(-kept.Pid);
        reapChild(kept.Pid);
        reapChild(left.Pid);
        QVERIFY(keptEnded);
        QVERIFY(leftRuns);
    }
#endif
};

QTEST_GUILESS_MAIN(TestRunningPrograms)
#include "tst_running_programs.moc"
