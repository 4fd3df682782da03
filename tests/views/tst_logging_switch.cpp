/*
 * Drives the scan logging box through starting, failing, running and stopping. Ticking it starts
 * the auxiliary source in a background task; the outcome goes to onLogStartResult(), which opens
 * the CSV log, and unticking closes the log and stops the source. Several cases call
 * onLogStartResult() directly with a made-up source and a counting stop function, so they choose
 * the outcome without waiting for a thread. LogGeneration ties a result to the start that asked
 * for it, and an outdated result must change nothing. Messages are read back from the captured
 * standard error stream.
 */
#include "../support/fd_capture.h"
#include "../support/thread_starters.h"

#include "core/texts.h"
#include "store/aux_source.h"
#include "store/csv_scan_log.h"
#include "views/logging_switch.h"
#include "views/networks_tab.h"
#include "views/radar_widget.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The messages of the log lines, each without the date and time in front.
QStringList messagesOf(const QByteArray& logged)
{
    // Matches a stamp such as "2024-01-02 03:04:05 " with its trailing space. The caret ties it to
    // the start of the line, so a date further on in a message is kept.
    static const QRegularExpression stamp(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} "));
    QStringList messages;
    for (const QString& line :
        QString::fromUtf8(logged).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = stamp.match(line);
        // A line without a stamp is kept and marked, so the comparison fails and shows the line
        // instead of quietly accepting it.
        messages.append(match.hasMatch() ? line.mid(match.capturedLength())
                                         : QStringLiteral("no time stamp: ") + line);
    }
    return messages;
}

// A file that cannot be opened yields a text with its path and not an empty array, so a missing
// file cannot pass for an empty one.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("cannot open ") + path.toUtf8();
    return file.readAll();
}

// This is the whole content expected of a log that received no scan.
const QByteArray csvHeaderLine
    = "time,aux_a,aux_b,ssid,bssid,level_dbm,channel,extra,signal_percent\n";

// Counts the calls of a stop operation and notes what it saw when it ran.
struct StopProbe {
    int Calls = 0;
    // Becomes true only if the log had already been dropped when the stop ran. startThenUntick()
    // proves the order of closing with it.
    bool LogWasClosed = false;
};

} // namespace

class TestLoggingSwitch : public QObject {
    Q_OBJECT

    QTabWidget* Tabs = nullptr;
    // A new record for every case, made by init(). The box() helper reads through it, so it is
    // usable from there until cleanup() resets it.
    std::unique_ptr<App> Record;
    CountedTasks Tasks;
    // Serves as the home directory of the whole run. The log files end up here and are removed
    // together with the test object.
    QTemporaryDir Home;

    QCheckBox* box() const { return Record->LogCheck; }

    // Puts the box into a state without running the toggle, as a start
    // attempt in flight would find it.
    void arrange(bool ticked, const QString& toolTip)
    {
        QSignalBlocker blocker(box());
        box()->setChecked(ticked);
        // The box is disabled while a start is in flight. The cases that use this helper before
        // delivering a result check that it gets enabled again.
        box()->setEnabled(false);
        box()->setToolTip(toolTip);
    }

    // The probe is shared, so the case can read it after the record has dropped the function. The
    // record is held by a plain pointer, so the function has to run before cleanup() destroys it.
    std::function<void()> stopCounting(const std::shared_ptr<StopProbe>& probe)
    {
        App* record = Record.get();
        return [probe, record] {
            ++probe->Calls;
            probe->LogWasClosed = !record->CsvLog;
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(Home.isValid());
        // The logs are created under HOME. It is redirected before the first case, so that nothing
        // is written to the user's real home directory.
        qputenv("HOME", Home.path().toLocal8Bit());
    }
    void init()
    {
        Tabs = new QTabWidget();
        Record = std::make_unique<App>();
        Record->Tabs = Tabs;
        Record->Radar = newRadarWidget(Tabs);
        // addTab() makes the pages children of the tab widget, so deleting Tabs in cleanup()
        // deletes them as well.
        Tabs->addTab(Record->Radar->Widget, radarTabLabel);
        Tabs->addTab(buildNetworksTab(*Record, Tabs), networksTabLabel);
    }
    void cleanup()
    {
        // What the case started must have ended before its window goes.
        if (Record && Record->ScanTimer != nullptr)
            Record->ScanTimer->stop();
        // Tasks come first, then logging, then the widgets and finally the record. The widgets
        // were built with a reference to the record, and a task may still deliver its result to
        // it, so the record has to go last.
        QVERIFY(Tasks.waitForAll());
        stopLogging(*Record);
        delete Tabs;
        Record.reset();
        // logFileFailureStopsTheSourceOnce() points HOME elsewhere. Restoring it here also works
        // when that case stops at a failed check.
        qputenv("HOME", Home.path().toLocal8Bit());
    }

    // The whole road with the real auxiliary source, which never starts.
    void tickingWithTheRealSourceFails()
    {
        box()->setEnabled(true);
        FdCapture err(STDERR_FILENO);
        box()->setChecked(true);
        // The source is started in a task and its answer arrives through the event loop, so the
        // state in between can be checked here without a race.
        QVERIFY(!box()->isEnabled());
        QCOMPARE(box()->toolTip(), QStringLiteral("Starting scan logging\u2026"));
        // Runs the event loop until the result has been handled. By default the wait gives up
        // after five seconds.
        QTRY_VERIFY(box()->isEnabled());
        const QByteArray logged = err.finish();

        QCOMPARE(messagesOf(logged),
            QStringList { "Scan logging: the auxiliary source did not start: Cannot start the "
                          "auxiliary reading source: No auxiliary reading source is available "
                          "on this system." });
        QVERIFY(!box()->isChecked());
        QCOMPARE(box()->toolTip(),
            QStringLiteral("Scan logging could not start: Cannot start the auxiliary reading "
                           "source: No auxiliary reading source is available on this system."));
        // One step is the tick and the other the untick that follows the failure.
        QCOMPARE(Record->LogGeneration.load(), 2);
        QVERIFY(!Record->AuxHandle);
        QVERIFY(!Record->CsvLog);
    }

    // A result can be stale in two ways: a newer generation has overtaken it, or the generation
    // still matches but the box has been unticked. Both are tried with and without a started
    // source, because only a started one has to be stopped.
    void staleResults_data()
    {
        QTest::addColumn<int>("generationBehind");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("sourceStarted");
        QTest::newRow("overtaken, source started") << 1 << true << true;
        QTest::newRow("overtaken, source failed") << 1 << true << false;
        QTest::newRow("box unticked, source started") << 0 << false << true;
        QTest::newRow("box unticked, source failed") << 0 << false << false;
    }
    void staleResults()
    {
        QFETCH(int, generationBehind);
        QFETCH(bool, ticked);
        QFETCH(bool, sourceStarted);
        Record->LogGeneration = 7;
        arrange(ticked, QStringLiteral("before"));
        auto probe = std::make_shared<StopProbe>();
        FdCapture err(STDERR_FILENO);
        // With generationBehind at 1 the result carries 6 while the record is at 7. With 0 it
        // carries 7, and just the unticked box makes it stale.
        onLogStartResult(*Record, 7 - generationBehind,
            sourceStarted ? std::make_shared<AuxSourceState>() : nullptr, stopCounting(probe),
            sourceStarted ? Error::none() : Error::of(QStringLiteral("no source")));
        // A stale result says nothing about the present state of the box, so even a failure is not
        // logged, and the tick, the tool tip and the generation stay as they were.
        QCOMPARE(err.finish(), QByteArray());
        // A source that started too late has no other owner, so it must be stopped here or it
        // would run on. A failed start leaves nothing to stop.
        QCOMPARE(probe->Calls, sourceStarted ? 1 : 0);
        QVERIFY(box()->isEnabled());
        QCOMPARE(box()->isChecked(), ticked);
        QCOMPARE(box()->toolTip(), QStringLiteral("before"));
        QCOMPARE(Record->LogGeneration.load(), 7);
        QVERIFY(!Record->AuxHandle);
        QVERIFY(!Record->AuxStop);
    }

    void sourceFailureUnticksOnce()
    {
        Record->LogGeneration = 1;
        arrange(true, logStartingText());
        auto probe = std::make_shared<StopProbe>();
        FdCapture err(STDERR_FILENO);
        onLogStartResult(*Record, 1, nullptr, stopCounting(probe),
            Error::of(QStringLiteral("<i>device gone</i>")));
        QCOMPARE(messagesOf(err.finish()),
            QStringList { "Scan logging: the auxiliary source did not start: <i>device gone</i>" });
        // A stop function was passed along, but without a source it must not be called.
        QCOMPARE(probe->Calls, 0);
        QVERIFY(box()->isEnabled());
        QVERIFY(!box()->isChecked());
        // A single step, from 1 to 2: unticking the box must not be counted twice.
        QCOMPARE(Record->LogGeneration.load(), 2);
        // Markup in the error shows as text.
        const QString tip = box()->toolTip();
        // The log line above keeps the error as it came, while the tool tip escapes it. Qt guesses
        // from the content whether a tool tip is rich text, so this one is an explicit paragraph.
        // Errors without markup appear as bare text in the other cases.
        QCOMPARE(tip,
            QStringLiteral("<p style='white-space:pre-wrap'>Scan logging could not start: "
                           "&lt;i&gt;device gone&lt;/i&gt;</p>"));
    }

    void logFileFailureStopsTheSourceOnce()
    {
        // This directory does not exist, so the second stage of the start fails: the source is
        // running, but the log file cannot be created.
        qputenv("HOME", QByteArray("/nonexistent/home/for/this/test"));
        Record->LogGeneration = 3;
        arrange(true, logStartingText());
        auto probe = std::make_shared<StopProbe>();
        FdCapture err(STDERR_FILENO);
        onLogStartResult(
            *Record, 3, std::make_shared<AuxSourceState>(), stopCounting(probe), Error::none());
        const QByteArray logged = err.finish();
        QCOMPARE(messagesOf(logged).size(), 1);
        // The source was already running when the file failed, so it has to be stopped, exactly
        // once, and its handle and stop function dropped.
        QCOMPARE(probe->Calls, 1);
        QVERIFY(!Record->AuxHandle);
        QVERIFY(!Record->AuxStop);
        QVERIFY(!Record->CsvLog);
        QVERIFY(box()->isEnabled());
        QVERIFY(!box()->isChecked());
        // The file's own failure, with the error that was logged; not the
        // source's failure text nor the starting text.
        const QString prefix = QStringLiteral("Scan logging could not open its CSV file: ");
        const QString tip = box()->toolTip();
        // The size is compared too, because a tool tip that ended after the prefix would give no
        // reason.
        QVERIFY2(tip.startsWith(prefix) && tip.size() > prefix.size(), qPrintable(tip));
        // The file name has a part that is not known in advance. The error is therefore checked by
        // its beginning, then cut from the tool tip and compared with the log line, which must
        // give the same reason.
        const QString error = tip.mid(prefix.size());
        QVERIFY2(error.startsWith(QLatin1String(
                     "cannot create the scan log /nonexistent/home/for/this/test/wifi-scan-")),
            qPrintable(error));
        QCOMPARE(messagesOf(logged),
            QStringList { "Scan logging: the CSV scan log could not be opened: " + error });
        QCOMPARE(Record->LogGeneration.load(), 4);
    }

    // A start that succeeds opens the log; unticking closes it before the
    // source stops and leaves the tool tip alone.
    void startThenUntick()
    {
        Record->LogGeneration = 5;
        arrange(true, logStartingText());
        auto probe = std::make_shared<StopProbe>();
        FdCapture err(STDERR_FILENO);
        onLogStartResult(
            *Record, 5, std::make_shared<AuxSourceState>(), stopCounting(probe), Error::none());
        const QByteArray logged = err.finish();
        // The captured output is the failure message, since it holds the reason why the log did
        // not open.
        QVERIFY2(Record->CsvLog, logged.constData());
        QCOMPARE(messagesOf(logged), QStringList { "Scan logging to " + Record->CsvLog->Path });
        QVERIFY(Record->CsvLog->Path.startsWith(Home.path() + QStringLiteral("/wifi-scan-")));
        QVERIFY(box()->isEnabled());
        QVERIFY(box()->isChecked());
        // Success does not rewrite the tool tip; the text set by arrange() is still there.
        QCOMPARE(box()->toolTip(), QStringLiteral("Starting scan logging\u2026"));
        QCOMPARE(probe->Calls, 0);

        // Ticking again while logging runs changes nothing.
        onLoggingToggled(*Record);
        // The generation is still 5, so no second start was begun; a start would have raised it
        // and disabled the box.
        QCOMPARE(Record->LogGeneration.load(), 5);
        QVERIFY(box()->isEnabled());

        // A second owner keeps the log object alive after the record lets go of it, so that its
        // Writer can be examined below.
        std::shared_ptr<CsvScanLog> log = Record->CsvLog;
        // Signals are not blocked here, so the toggle handler runs to its end within this call and
        // the checks need no waiting.
        box()->setChecked(false);
        QCOMPARE(probe->Calls, 1);
        QVERIFY(probe->LogWasClosed);
        QVERIFY(!log->Writer);
        QVERIFY(!Record->CsvLog);
        QVERIFY(!Record->AuxHandle);
        QCOMPARE(Record->LogGeneration.load(), 6);
        QCOMPARE(box()->toolTip(), QStringLiteral("Starting scan logging\u2026"));
    }

    // Off in both of its forms: no log open while the box is ticked (a start
    // in flight), and a log still set while the box is unticked.
    void noScanIsLoggedWhileLoggingIsOff()
    {
        NetworkList scan = toNetworkList({ Network {
            QStringLiteral("Unlogged"), QStringLiteral("aa:00"), -60, 0, 11, 0, 0, 0 } });
        // Tasks are counted and not run, so a batch handed over by mistake shows up as a count
        // above zero.
        ThreadStarterScope counting(&countTaskWithoutRunning);
        FdCapture err(STDERR_FILENO);

        arrange(true, logStartingText());
        logScanResults(*Record, scan);
        QCOMPARE(countedTasks().load(), 0);

        Record->CsvLog = openCsvScanLog().Log;
        QVERIFY(Record->CsvLog);
        arrange(false, QString());
        logScanResults(*Record, scan);
        QCOMPARE(countedTasks().load(), 0);

        // The box pointer may also be null, which counts as logging being off. It is put back
        // straight after the call because box() reads it.
        QCheckBox* saved = Record->LogCheck;
        Record->LogCheck = nullptr;
        logScanResults(*Record, scan);
        Record->LogCheck = saved;
        QCOMPARE(countedTasks().load(), 0);

        QCOMPARE(err.finish(), QByteArray());
        // Closed before the file is read, so that nothing can still be waiting in the writer when
        // the content is compared.
        closeCsvScanLog(*Record->CsvLog);
        QCOMPARE(fileContents(Record->CsvLog->Path), csvHeaderLine);
        Record->CsvLog.reset();
    }

    void scansAreLoggedWhileLogging()
    {
        // The comma and the quotes force CSV quoting: the field is enclosed in quotes and its
        // inner quotes are doubled, which is the form searched for below.
        NetworkList scan = toNetworkList({ Network {
            QStringLiteral("Logged, \"quoted\""), QStringLiteral("aa:00"), -60, 0, 11, 0, 0, 0 } });
        Record->LogGeneration = 1;
        arrange(true, logStartingText());
        onLogStartResult(
            *Record, 1, std::make_shared<AuxSourceState>(), [] {}, Error::none());
        QVERIFY(Record->CsvLog);
        const QString path = Record->CsvLog->Path;
        logScanResults(*Record, scan);
        // The list is changed right after the hand-over, when the task may not have written yet.
        // The batch has to hold its own copy of the networks, or the new name could reach the
        // file.
        scan.front()->Ssid = QStringLiteral("changed after the hand-over");
        QTRY_VERIFY(fileContents(path).contains("\"Logged, \"\"quoted\"\"\""));
        QVERIFY(!fileContents(path).contains("changed"));
    }

    // No thread for the start task: a failed start, told as such, and the
    // box usable again.
    void aStartWithoutAThreadFails()
    {
        box()->setEnabled(true);
        // Remembers which files exist, because a start that fails this early must not leave a log
        // file behind.
        const QStringList filesBefore = QDir(Home.path()).entryList(QDir::Files);
        ThreadStarterScope noThreads(&failToStartThread);
        FdCapture err(STDERR_FILENO);
        box()->setChecked(true);
        // No waiting is needed: a thread that cannot be started is reported within setChecked()
        // itself, whereas a failure of the source arrives later through the event loop.
        QCOMPARE(messagesOf(err.finish()),
            QStringList { "Scan logging could not start: no thread could be started for the "
                          "task: Resource temporarily unavailable" });
        QVERIFY(box()->isEnabled());
        QVERIFY(!box()->isChecked());
        QCOMPARE(box()->toolTip(),
            QStringLiteral("Scan logging could not start: no thread could be started for the "
                           "task: Resource temporarily unavailable"));
        QCOMPARE(Record->LogGeneration.load(), 2);
        QVERIFY(!Record->AuxHandle);
        QVERIFY(!Record->CsvLog);
        QCOMPARE(QDir(Home.path()).entryList(QDir::Files), filesBefore);
    }

    // No thread for a batch: its rows are reported lost; logging goes on.
    void aBatchWithoutAThreadIsReported()
    {
        Record->LogGeneration = 1;
        arrange(true, logStartingText());
        onLogStartResult(
            *Record, 1, std::make_shared<AuxSourceState>(), [] {}, Error::none());
        QVERIFY(Record->CsvLog);
        const QString path = Record->CsvLog->Path;
        const NetworkList scan = toNetworkList({
            Network { QStringLiteral("One"), QStringLiteral("aa:01"), -60, 0, 1, 0, 0, 0 },
            Network { QStringLiteral("Two"), QStringLiteral("aa:02"), -70, 0, 6, 0, 0, 0 },
        });
        {
            // The failing starter is in force only inside this block, so the second hand-over
            // further down gets a real thread again.
            ThreadStarterScope noThreads(&failToStartThread);
            FdCapture err(STDERR_FILENO);
            logScanResults(*Record, scan);
            // The number of lost rows is the number of networks in the scan, here 2.
            QCOMPARE(messagesOf(err.finish()),
                QStringList { "Scan logging: 2 rows were not written to " + path
                    + ": no thread could be started for the task: Resource temporarily "
                      "unavailable" });
        }
        // The log stays open and the box ticked. This is what sets a lost batch apart from a
        // failed start.
        QVERIFY(Record->CsvLog);
        QVERIFY(box()->isChecked());
        logScanResults(*Record, scan);
        // The same scan is handed over again, and its second row must now turn up in the same
        // file.
        QTRY_VERIFY(fileContents(path).contains(",Two,aa:02,"));
    }
};

QTEST_MAIN(TestLoggingSwitch)
#include "tst_logging_switch.moc"
