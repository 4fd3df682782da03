/*
 * Scans through CommandScanner and runNetworksCommand with a fake listing program in place of the
 * real one, and checks networks, interface names, error texts and the arguments the program was
 * called with. A test first tells the fake with setRun what to print, which status to exit with
 * and what shell line to run after printing. It then scans and reads the recorded calls back with
 * fake.calls. Slots ending in _data supply the rows for the slot they are named after.
 */
#include "fake_listing_program.h"
#include "scan/command_scanner.h"
#include "scan/interface_command.h"

#include <QElapsedTimer>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <thread>

namespace {

// Keeps the order and any duplicates of the scan result, so comparing with an expected list checks
// both.
QStringList ssids(const QVector<Network>& networks)
{
    QStringList names;
    for (const Network& n : networks)
        names.append(n.Ssid);
    return names;
}

bool processExists(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled. A refusal for
    // lack of rights (EPERM) still means that it exists, so only ESRCH counts as gone. errno is
    // read only after kill has failed.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

class TestCommandScanner : public QObject {
    Q_OBJECT
private slots:
    void networksCommandArguments_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("call");
        // Each argument is recorded in its own brackets. An empty interface name has to leave the
        // interface argument out, not pass it empty.
        QTest::newRow("default interface") << QString() << "[wlan][show][networks][mode=bssid]";
        QTest::newRow("name with spaces, one argument")
            << "Wi-Fi 2"
            << "[wlan][show][networks][mode=bssid][interface=Wi-Fi 2]";
        // The name holds what careless handling would change: outer blanks, both kinds of quotes,
        // a %1 that QString::arg would fill in, and a variable and a semicolon that a shell would
        // act on.
        QTest::newRow("name is passed untrimmed and unexpanded")
            << " it's \"%1\" $HOME; x "
            << "[wlan][show][networks][mode=bssid][interface= it's \"%1\" $HOME; x ]";
    }
    void networksCommandArguments()
    {
        QFETCH(QString, interfaceName);
        QFETCH(QString, call);
        FakeListingProgram fake;
        // The carriage returns and leading blanks have to arrive in out.Output byte for byte, as
        // the raw output is neither trimmed nor decoded at this level.
        const QByteArray listing = "\r\n  SSID 1 : A\r\n";
        fake.setRun(QStringLiteral("networks"), 1, listing);

        const CommandOutput out = runNetworksCommand(interfaceName);

        QVERIFY2(!out.Err, qPrintable(out.Err.Message));
        QCOMPARE(out.Output, listing);
        QCOMPARE(fake.calls(), QStringList { call });
    }

    void scanRetry_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("runs");
        const QStringList none;
        QTest::newRow("two networks return at once")
            << QStringList { "A", "B" } << QStringList { "C", "D", "E" } << 0
            << QStringList { "A", "B" } << 1;
        QTest::newRow("none, then none") << none << none << 0 << none << 2;
        QTest::newRow("none, then three is kept")
            << none << QStringList { "C", "D", "E" } << 0 << QStringList { "C", "D", "E" } << 2;
        // The larger result replaces the first one and is not merged with it, so "A" is gone from
        // the expected list.
        QTest::newRow("one, then two is kept") << QStringList { "A" } << QStringList { "B", "C" }
                                               << 0 << QStringList { "B", "C" } << 2;
        // On a tie, one network against one, the first result stays.
        QTest::newRow("one, then another one keeps the first")
            << QStringList { "A" } << QStringList { "B" } << 0 << QStringList { "A" } << 2;
        QTest::newRow("one, then none keeps the first")
            << QStringList { "A" } << none << 0 << QStringList { "A" } << 2;
        // The second run lists two networks, which would win by number, but its status 1 discards
        // them. The scan still succeeds with what the first run found.
        QTest::newRow("one, then a failed run keeps the first")
            << QStringList { "A" } << QStringList { "B", "C" } << 1 << QStringList { "A" } << 2;
    }
    void scanRetry()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(int, secondStatus);
        QFETCH(QStringList, expected);
        QFETCH(int, runs);
        FakeListingProgram fake;
        fake.setRun(QStringLiteral("networks"), 1, networkListing(first));
        fake.setRun(QStringLiteral("networks"), 2, networkListing(second), secondStatus);

        QElapsedTimer timer;
        timer.start();
        const ScanResult result = CommandScanner(QStringLiteral("wlan0")).Scan();
        const qint64 elapsedMs = timer.elapsed();

        QVERIFY2(!result.Err, qPrintable(result.Err.Message));
        QCOMPARE(ssids(result.Networks), expected);
        // A scan can also start the pre-scan program, whose call is recorded as "[rescan]". The
        // filter leaves the listing runs, which are what the row counts.
        const QStringList networkRuns = fake.calls(QStringLiteral("wlan"));
        QCOMPARE(networkRuns.size(), runs);
        // The retry has to name the interface as well; without it the second run would list the
        // networks of the default interface.
        for (const QString& call : networkRuns)
            QVERIFY(call.endsWith(QLatin1String("[interface=wlan0]")));
        // A scan with a retry takes at least 1200 ms and a single run less, so the wait belongs to
        // the retry alone.
        if (runs == 2)
            QVERIFY2(elapsedMs >= 1200, qPrintable(QString::number(elapsedMs)));
        else
            QVERIFY2(elapsedMs < 1200, qPrintable(QString::number(elapsedMs)));
    }

    void scanFailure_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("shell");
        QTest::addColumn<QString>("reason");
        QTest::newRow("listing printed, then a non-zero status")
            << networkListing({ "A", "B" }) << 3 << QByteArray() << "exited with status 3";
        // The shell line runs after the listing is printed and kills its own shell, so the status
        // of 0 set here is never reached and the message speaks of a crash.
        QTest::newRow("crash after printing")
            << networkListing({ "A", "B" }) << 0 << QByteArray("kill -SEGV $$\n") << "crashed";
    }
    void scanFailure()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        QFETCH(QByteArray, shell);
        QFETCH(QString, reason);
        FakeListingProgram fake;
        // "any" gives every run the same answer, so a retry would fail the same way and show up
        // only in the number of calls checked at the end.
        fake.setRun(QStringLiteral("networks"), QStringLiteral("any"), output, status, shell);

        const ScanResult result = CommandScanner(QString()).Scan();

        QVERIFY(result.Err);
        QVERIFY(result.Networks.isEmpty());
        const QString message = result.Err.Message;
        QVERIFY2(message.contains(reason), qPrintable(message));
        const QString trimmed = QString::fromUtf8(output).trimmed();
        QVERIFY2(
            message.contains(QLatin1Char('"') + trimmed + QLatin1Char('"')), qPrintable(message));
        QCOMPARE(fake.calls(QStringLiteral("wlan")).size(), 1);
    }

    // A failing program's output is quoted up to 2000 characters, so that
    // megabytes of it reach neither the console nor the window.
    void longOutputIsQuotedInPart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("network listing")
            << "networks"
            << "Network listing failed: wifi-listing exited with status 1; output: ";
        QTest::newRow("interface listing")
            << "interfaces"
            << "Interface listing failed: wifi-listing exited with status 1; output: ";
    }
    void longOutputIsQuotedInPart()
    {
        QFETCH(QString, mode);
        QFETCH(QString, prefix);
        FakeListingProgram fake;
        // Ten megabytes, white space around it trimmed before counting.
        const QByteArray output = "\n  " + QByteArray(10 * 1000 * 1000, 'e') + "  \n";
        fake.setRun(mode, QStringLiteral("any"), output, 1);
        const QString message = mode == "networks"
            ? CommandScanner(QString()).Scan().Err.Message
            : CommandScanner(QString()).Interfaces().Err.Message;
        // The output has 10,000,006 characters, of which three are trimmed at each end. Of the
        // 10,000,000 left, 2000 are quoted and 9,998,000 counted.
        QCOMPARE(
            message, prefix + "\"" + QString(2000, 'e') + "\"\u2026 (9998000 more characters)");
    }

    // A listing program that floods its output is stopped at 16 MiB, on the
    // scan tasks and on the GUI thread alike; the message names the limit
    // and quotes the start of what was read.
    void floodingListingFails_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("network listing")
            << "networks"
            << "Network listing failed: wifi-listing printed more than 16 MiB of output and was "
               "stopped; output: ";
        QTest::newRow("interface listing")
            << "interfaces"
            << "Interface listing failed: wifi-listing printed more than 16 MiB of output and was "
               "stopped; output: ";
    }
    void floodingListingFails()
    {
        QFETCH(QString, mode);
        QFETCH(QString, prefix);
        FakeListingProgram fake;
        // yes prints "y" lines without end. exec puts it in the place of the shell, so the process
        // that was started is the one that floods and has to be stopped.
        fake.setRun(mode, QStringLiteral("any"), QByteArray(), 0, "exec yes\n");
        const QString message = mode == "networks"
            ? CommandScanner(QString()).Scan().Err.Message
            : CommandScanner(QString()).Interfaces().Err.Message;
        // 16777216 bytes of "y\n", less the last line feed, less the 2000
        // characters quoted.
        QString quoted;
        // Each turn adds two characters, so 1000 turns give the 2000 quoted. The quote ends in a
        // line feed because trimming applies to the ends of the whole text, not to the cut.
        for (int i = 0; i < 1000; ++i)
            quoted += QStringLiteral("y\n");
        QCOMPARE(message, prefix + "\"" + quoted + "\"\u2026 (16775215 more characters)");
    }

    void missingListingProgram()
    {
        const QByteArray savedPath = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", QFile::encodeName(empty.path()));
        const ScanResult scan = CommandScanner(QString()).Scan();
        const InterfacesResult interfaces = CommandScanner(QString()).Interfaces();
        // PATH is put back before the first check, since a failing QVERIFY leaves the function at
        // once and later tests would then find no programs.
        qputenv("PATH", savedPath);

        QVERIFY(scan.Err);
        QVERIFY2(scan.Err.Message.contains(QLatin1String("wifi-listing could not be started")),
            qPrintable(scan.Err.Message));
        QVERIFY(interfaces.Err);
        QVERIFY2(
            interfaces.Err.Message.contains(QLatin1String("wifi-listing could not be started")),
            qPrintable(interfaces.Err.Message));
    }

    // Both listing modes run under the listing bound: a program that hangs
    // is stopped, the run fails with what it printed, and nothing is left
    // running. The two modes hang side by side to wait out the bound once.
    void hungListingIsStoppedAndGone()
    {
        FakeListingProgram fake;
        const QString pids = fake.path() + QStringLiteral("/pids");
        // The shell writes its process id and exec keeps that id for sleep, so the file names the
        // very processes that have to be gone. Both programs append to the same file.
        const QByteArray hang = "echo $$ >> '" + QFile::encodeName(pids) + "'\nexec sleep 600\n";
        fake.setRun(
            QStringLiteral("networks"), QStringLiteral("any"), "partial listing\n", 0, hang);
        fake.setRun(QStringLiteral("interfaces"), QStringLiteral("any"), "Name : w\n", 0, hang);

        ScanResult scan;
        // The thread writes scan and this function reads it only after the join. No check may
        // stand in between: its early return would destroy a joinable thread, which ends the
        // process.
        std::thread scanning([&scan] { scan = CommandScanner(QString()).Scan(); });
        const InterfacesResult interfaces = CommandScanner(QString()).Interfaces();
        scanning.join();

        QVERIFY(scan.Err);
        QVERIFY2(scan.Err.Message.contains(QLatin1String("did not finish within"))
                && scan.Err.Message.contains(QLatin1String("\"partial listing\"")),
            qPrintable(scan.Err.Message));
        // A failed first run is not retried.
        QCOMPARE(fake.calls(QStringLiteral("wlan")).filter(QStringLiteral("[networks]")).size(), 1);
        QVERIFY(interfaces.Err);
        QVERIFY(interfaces.Interfaces.isEmpty());
        QVERIFY2(interfaces.Err.Message.contains(QLatin1String("did not finish within"))
                && interfaces.Err.Message.contains(QLatin1String("\"Name : w\"")),
            qPrintable(interfaces.Err.Message));

        QFile file(pids);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The line feed after the last id leaves an empty piece at the end, which the loop passes
        // over.
        const QList<QByteArray> started = file.readAll().split('\n');
        int count = 0;
        for (const QByteArray& pid : started) {
            if (pid.trimmed().isEmpty())
                continue;
            ++count;
            // Text that is not a number converts to 0, and kill with 0 addresses the caller's own
            // process group. It would count as existing and fail the test, not slip through.
            QVERIFY2(!processExists(pid.trimmed().toLongLong()), pid.constData());
        }
        // Without this count an empty file would pass, as the loop would have had nothing to
        // check.
        QCOMPARE(count, 2);
    }

    void interfaces_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        // The heading and the State lines hold colons too, but only the Name lines may add an
        // interface.
        QTest::newRow("two interfaces")
            << QByteArray("\r\nThere are 2 interfaces on the system:\r\n\r\n"
                          "    Name : Wi-Fi\r\n    State : connected\r\n\r\n"
                          "    Name : Wi-Fi 2\r\n    State : disconnected\r\n")
            << 0 << QStringList { "Wi-Fi", "Wi-Fi 2" } << QString();
        // The output holds a readable name, yet a failed run returns no interfaces. The quote
        // loses its outer white space and keeps the line break inside.
        QTest::newRow("failed run gives no list")
            << QByteArray("  Name : Wi-Fi\r\n  The service is not running.\r\n") << 1
            << QStringList()
            << "exited with status 1; output: \"Name : Wi-Fi\r\n  The service is not running.\"";
    }
    void interfaces()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        FakeListingProgram fake;
        fake.setRun(QStringLiteral("interfaces"), 1, output, status);

        // The scanner's own interface name must not reach the interface listing; the recorded call
        // has no argument for it.
        const InterfacesResult result = CommandScanner(QStringLiteral("ignored")).Interfaces();

        QCOMPARE(fake.calls(), QStringList { "[wlan][show][interfaces]" });
        QStringList got;
        for (const WlanInterface& i : result.Interfaces)
            got.append(i.Name);
        QCOMPARE(got, names);
        QCOMPARE(result.Err.isError(), !error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(result.Err.Message.contains(error), qPrintable(result.Err.Message));
    }
};

// The main function made here creates a QCoreApplication and needs no display. The moc include has
// to follow the class, because a Q_OBJECT class in a source file gets its meta-object code that
// way.
QTEST_GUILESS_MAIN(TestCommandScanner)
#include "tst_command_scanner.moc"
