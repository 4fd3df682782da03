/*
 * Checks the start-up probe, which runs a listing program once and, if that fails, relaunches the
 * program and ends the current process. Fake programs record their calls, so the tests can compare
 * which programs ran and with what arguments. The cases that may end the process run in a child
 * copy of this binary, whose exit code tells whether relaunchUnlessProbeSucceeds came back.
 */
#include "fake_listing_program.h"
#include "scan/external_programs.h"
#include "scan/startup_probe.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

namespace {

// Run as a child: relaunchUnlessProbeSucceeds ends the process when it
// relaunches, so this test binary calls it in a copy of itself.
const QString childSwitch = QStringLiteral("--relaunch-child");
// Must differ from 0, the code the child ends with after a successful relaunch.
constexpr int returnedStatus = 3;

} // namespace

class TestStartupProbe : public QObject {
    Q_OBJECT
private slots:
    void probeResult_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("shell");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("status 0") << 0 << QByteArray() << true;
        QTest::newRow("status 1") << 1 << QByteArray() << false;
        // The shell kills itself, so the status 0 set beside it is never reached. A crash has to
        // count as failure by itself.
        QTest::newRow("crash") << 0 << QByteArray("kill -KILL $$\n") << false;
    }
    void probeResult()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, shell);
        QFETCH(bool, succeeded);
        FakeListingProgram fake;
        fake.setRun(QStringLiteral("probe"), 1, "lots of output\n", status, shell);
        QCOMPARE(runStartupProbe(), succeeded);
        QCOMPARE(fake.calls(), QStringList { "[probe]" });
    }

    void probeThatCannotStartFails()
    {
        const QByteArray savedPath = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", QFile::encodeName(empty.path()));
        const bool succeeded = runStartupProbe();
        // PATH is restored before the check, because a failing QVERIFY leaves the slot at once and
        // later tests would inherit the empty folder.
        qputenv("PATH", savedPath);
        QVERIFY(!succeeded);
    }

    void marker_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("probes");
        const QString program = QStringLiteral("wifi-analyser");
        QTest::newRow("no arguments") << QStringList { program } << true;
        QTest::newRow("marker first") << QStringList { program, skipProbeMarker } << false;
        QTest::newRow("marker later")
            << QStringList { program, "-style", "fusion", skipProbeMarker } << false;
        // The marker must match a whole argument exactly: other capitals, a suffix or a trailing
        // space leave the probe on.
        QTest::newRow("marker in capitals")
            << QStringList { program, skipProbeMarker.toUpper() } << true;
        QTest::newRow("marker with a suffix")
            << QStringList { program, skipProbeMarker + "=1" } << true;
        QTest::newRow("marker with a space")
            << QStringList { program, skipProbeMarker + " " } << true;
        // The first argument is the program's own name and is not searched for the marker.
        QTest::newRow("marker as the program's own name")
            << QStringList { skipProbeMarker } << true;
        QTest::newRow("no command line at all") << QStringList {} << true;
    }
    void marker()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, probes);
        FakeListingProgram fake;
        fake.setRun(QStringLiteral("probe"), QStringLiteral("any"), QByteArray());

        relaunchUnlessProbeSucceeds(arguments);

        // A successful probe starts nothing more.
        QTest::qWait(200);
        // With the marker present not even the probe may run, so the list of calls must be empty.
        QCOMPARE(fake.calls(), probes ? QStringList { "[probe]" } : QStringList {});
    }

    void failedProbeRelaunchesAndEnds()
    {
        FakeListingProgram fake;
        fake.setRun(QStringLiteral("probe"), QStringLiteral("any"), QByteArray(), 1);
        QProcess child;
        // The child gets only the switch and not the marker, so it does probe, and the failing
        // fake makes it relaunch.
        child.start(QCoreApplication::applicationFilePath(), { childSwitch });
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        // Built from the same path as the child's, since both run the same binary, so the recorded
        // argument can be compared in full.
        const QString commandLine
            = relaunchCommandLine(linuxPrograms(), QCoreApplication::applicationFilePath());
        QVERIFY(commandLine.contains(skipProbeMarker));
        const QStringList expected { "[probe]", "[relaunch][" + commandLine + "]" };
        // The relaunched program may record its call after the child has ended, so the list is
        // polled first. The wait and second comparison catch a further start that comes late.
        QTRY_COMPARE(fake.calls(), expected);
        QTest::qWait(200);
        QCOMPARE(fake.calls(), expected);
    }

    // Neither probe nor relaunch program can be found: one line names the
    // program and the reason, and start-up goes on in this process.
    void relaunchThatCannotStartLetsStartUpGoOn()
    {
        QTemporaryDir empty;
        // Only the child gets the changed PATH, so nothing has to be restored in this process.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), empty.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), { childSwitch });
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), returnedStatus);
        const QString logged = QString::fromUtf8(child.readAllStandardError());
        const QRegularExpression line(QStringLiteral(
            "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} Could not relaunch the program, so it "
            "goes on starting as it is: wifi-listing was found neither beside the program nor on "
            "PATH\n$"));
        QVERIFY2(line.match(logged).hasMatch(), qPrintable(logged));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Handled before QTest::qExec, which would reject the switch as an unknown option. The
    // application object comes first because the file path and arguments are read from it.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == childSwitch) {
        relaunchUnlessProbeSucceeds(application.arguments());
        return returnedStatus;
    }
    TestStartupProbe test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup_probe.moc"
