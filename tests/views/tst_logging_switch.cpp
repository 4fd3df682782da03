#include "../support/fd_capture.h"

#include "core/texts.h"
#include "store/aux_source.h"
#include "store/csv_scan_log.h"
#include "views/logging_switch.h"
#include "views/networks_tab.h"
#include "views/radar_widget.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int lineCount(const QByteArray& text)
{
    return text.count('\n');
}

// Counts the calls of a stop operation and notes what it saw when it ran.
struct StopProbe {
    int Calls = 0;
    bool LogWasClosed = false;
};

} // namespace

class TestLoggingSwitch : public QObject {
    Q_OBJECT

    QTabWidget* Tabs = nullptr;
    std::unique_ptr<App> Record;
    QTemporaryDir Home;

    QCheckBox* box() const { return Record->LogCheck; }

    // Puts the box into a state without running the toggle, as a start
    // attempt in flight would find it.
    void arrange(bool ticked, const QString& toolTip)
    {
        QSignalBlocker blocker(box());
        box()->setChecked(ticked);
        box()->setEnabled(false);
        box()->setToolTip(toolTip);
    }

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
        qputenv("HOME", Home.path().toLocal8Bit());
    }
    void init()
    {
        Tabs = new QTabWidget();
        Record = std::make_unique<App>();
        Record->Tabs = Tabs;
        Record->Radar = newRadarWidget(Tabs);
        Tabs->addTab(Record->Radar->Widget, radarTabLabel);
        Tabs->addTab(buildNetworksTab(*Record, Tabs), networksTabLabel);
    }
    void cleanup()
    {
        stopLogging(*Record);
        delete Tabs;
        Record.reset();
        qputenv("HOME", Home.path().toLocal8Bit());
    }

    // The whole road with the real auxiliary source, which never starts.
    void tickingWithTheRealSourceFails()
    {
        box()->setEnabled(true);
        FdCapture err(STDERR_FILENO);
        box()->setChecked(true);
        QVERIFY(!box()->isEnabled());
        QCOMPARE(box()->toolTip(), logStartingText());
        QTRY_VERIFY(box()->isEnabled());
        const QByteArray logged = err.finish();

        const QString error = startAuxSource(auxManager()).Err.Message;
        QCOMPARE(lineCount(logged), 1);
        QVERIFY2(logged.contains(error.toUtf8()), logged.constData());
        QVERIFY(!box()->isChecked());
        QCOMPARE(box()->toolTip(), logSourceFailureToolTip(error));
        QCOMPARE(Record->LogGeneration.load(), 2);
        QVERIFY(!Record->AuxHandle);
        QVERIFY(!Record->CsvLog);
    }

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
        onLogStartResult(*Record, 7 - generationBehind,
            sourceStarted ? std::make_shared<AuxSourceState>() : nullptr, stopCounting(probe),
            sourceStarted ? Error::none() : Error::of(QStringLiteral("no source")));
        QCOMPARE(err.finish(), QByteArray());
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
        QCOMPARE(lineCount(err.finish()), 1);
        QCOMPARE(probe->Calls, 0);
        QVERIFY(box()->isEnabled());
        QVERIFY(!box()->isChecked());
        QCOMPARE(Record->LogGeneration.load(), 2);
        // Markup in the error shows as text.
        const QString tip = box()->toolTip();
        QCOMPARE(tip, logSourceFailureToolTip(QStringLiteral("<i>device gone</i>")));
        QVERIFY(tip.contains(QLatin1String("&lt;i&gt;device gone")));
    }

    void logFileFailureStopsTheSourceOnce()
    {
        qputenv("HOME", QByteArray("/nonexistent/home/for/this/test"));
        Record->LogGeneration = 3;
        arrange(true, logStartingText());
        auto probe = std::make_shared<StopProbe>();
        FdCapture err(STDERR_FILENO);
        onLogStartResult(
            *Record, 3, std::make_shared<AuxSourceState>(), stopCounting(probe), Error::none());
        const QByteArray logged = err.finish();
        QCOMPARE(lineCount(logged), 1);
        QCOMPARE(probe->Calls, 1);
        QVERIFY(!Record->AuxHandle);
        QVERIFY(!Record->AuxStop);
        QVERIFY(!Record->CsvLog);
        QVERIFY(box()->isEnabled());
        QVERIFY(!box()->isChecked());
        // The file's own failure, with the error that was logged; not the
        // source's failure text nor the starting text.
        const QString prefix = logFileFailureToolTip(QString());
        const QString tip = box()->toolTip();
        QVERIFY2(tip.startsWith(prefix) && tip.size() > prefix.size(), qPrintable(tip));
        QVERIFY2(logged.contains(tip.mid(prefix.size()).toUtf8()), logged.constData());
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
        QVERIFY2(Record->CsvLog, logged.constData());
        QCOMPARE(lineCount(logged), 1);
        QVERIFY(logged.contains(Record->CsvLog->Path.toUtf8()));
        QVERIFY(Record->CsvLog->Path.startsWith(Home.path()));
        QVERIFY(box()->isEnabled());
        QVERIFY(box()->isChecked());
        QCOMPARE(box()->toolTip(), logStartingText());
        QCOMPARE(probe->Calls, 0);

        // Ticking again while logging runs changes nothing.
        onLoggingToggled(*Record);
        QCOMPARE(Record->LogGeneration.load(), 5);
        QVERIFY(box()->isEnabled());

        std::shared_ptr<CsvScanLog> log = Record->CsvLog;
        box()->setChecked(false);
        QCOMPARE(probe->Calls, 1);
        QVERIFY(probe->LogWasClosed);
        QVERIFY(!log->Writer);
        QVERIFY(!Record->CsvLog);
        QVERIFY(!Record->AuxHandle);
        QCOMPARE(Record->LogGeneration.load(), 6);
        QCOMPARE(box()->toolTip(), logStartingText());
    }

    void scansAreLoggedOnlyWhileLogging()
    {
        NetworkList scan = toNetworkList({ Network {
            QStringLiteral("Logged, \"quoted\""), QStringLiteral("aa:00"), -60, 0, 11, 0, 0, 0 } });
        // Off: nothing is written and nothing is started.
        logScanResults(*Record, scan);

        Record->LogGeneration = 1;
        arrange(true, logStartingText());
        onLogStartResult(
            *Record, 1, std::make_shared<AuxSourceState>(), [] {}, Error::none());
        QVERIFY(Record->CsvLog);
        const QString path = Record->CsvLog->Path;
        logScanResults(*Record, scan);
        scan.front()->Ssid = QStringLiteral("changed after the hand-over");
        const auto contents = [&path] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        };
        QTRY_VERIFY(contents().contains("\"Logged, \"\"quoted\"\"\""));
        QVERIFY(!contents().contains("changed"));
    }
};

QTEST_MAIN(TestLoggingSwitch)
#include "tst_logging_switch.moc"
