#include "analysis_fixture.h"

#include "../support/stderr_capture.h"
#include "../support/thread_starters.h"
#include "analysis/analysis_profile.h"
#include "analysis/simulated_sweeps.h"
#include "analysis/sweep_callbacks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QtTest>
#include <algorithm>

class TestSimulatedSweeps : public QObject {
    Q_OBJECT

    AnalysisFixture Fixture;

    static constexpr int halfMinuteSweeps = 120;
    static constexpr double secondsPerSweep = 0.25;

    // Ends the producer however the test ends: its thread holds the tab.
    struct ProducerScope {
        std::shared_ptr<SimulatedSweeps> Sweeps;
        ~ProducerScope()
        {
            stopSimulatedSweeps(*Sweeps);
            // It may be blocked in a hand-off that only the event loop runs.
            QDeadlineTimer deadline(20000);
            while (!Sweeps->Finished && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };

    // The producer's sweep of this number, as its thread would hand it over.
    static void feedSweep(AnalysisTab& tab, int sweep)
    {
        FrequencyList frequencies;
        LevelList levels;
        simulateSweep(SimulatedSweepsOptions(), sweep * secondsPerSweep, quint32(sweep + 1),
            frequencies, levels);
        applyWorkerSweepOnGui(tab, std::move(frequencies), std::move(levels));
    }

private slots:
    // Also runs after tests that never built the fixture; only deliversThroughTheCallbacks() does.
    void cleanup() { Fixture.reset(); }

    void rangeFromTheProfile_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<quint64>("start");
        QTest::addColumn<quint64>("end");
        QTest::addColumn<quint64>("expectedStart");
        QTest::addColumn<quint64>("expectedEnd");
        QTest::newRow("profile range") << true << quint64(5150000000ULL) << quint64(5850000000ULL)
                                       << quint64(5150000000ULL) << quint64(5850000000ULL);
        // A range without width cannot be swept, so the default of 2400 to 2500 MHz takes its
        // place.
        QTest::newRow("start equals end")
            << true << quint64(2412000000ULL) << quint64(2412000000ULL) << quint64(2400000000ULL)
            << quint64(2500000000ULL);
        QTest::newRow("start above end") << true << quint64(2500000000ULL) << quint64(2400000000ULL)
                                         << quint64(2400000000ULL) << quint64(2500000000ULL);
        QTest::newRow("no profile") << false << quint64(0) << quint64(0) << quint64(2400000000ULL)
                                    << quint64(2500000000ULL);
    }
    void rangeFromTheProfile()
    {
        QFETCH(bool, hasProfile);
        QFETCH(quint64, start);
        QFETCH(quint64, end);
        QFETCH(quint64, expectedStart);
        QFETCH(quint64, expectedEnd);
        AnalysisTab tab;
        if (hasProfile) {
            // Without this, Profile stays empty, which is the case of the last row.
            tab.Profile = std::make_shared<AnalysisProfile>();
            tab.Profile->RangeStartHz = start;
            tab.Profile->RangeEndHz = end;
        }
        const SimulatedSweepsOptions options = simulatedSweepsOptionsFor(tab);
        QCOMPARE(options.StartHz, expectedStart);
        QCOMPARE(options.EndHz, expectedEnd);
        QCOMPARE(options.Points, 512);
        QCOMPARE(options.PeriodMs, 250);
    }

    void sweepShape_data()
    {
        QTest::addColumn<quint64>("start");
        QTest::addColumn<quint64>("end");
        QTest::addColumn<quint64>("second");
        // 512 points have 511 steps between them. 100000000 / 511 is 195694.7, and the fraction is
        // cut off, which gives 2400195694.
        QTest::newRow("default range")
            << quint64(2400000000ULL) << quint64(2500000000ULL) << quint64(2400195694ULL);
        // The largest value divided by 511 is 36099303471055874 with remainder 1. A double cannot
        // hold such numbers exactly, and multiplying the span by an index before dividing would
        // overflow 64 bits, so this row pins exact arithmetic.
        QTest::newRow("whole unsigned range")
            << quint64(0) << std::numeric_limits<quint64>::max() << quint64(36099303471055874ULL);
    }
    void sweepShape()
    {
        QFETCH(quint64, start);
        QFETCH(quint64, end);
        QFETCH(quint64, second);
        SimulatedSweepsOptions options;
        options.StartHz = start;
        options.EndHz = end;
        FrequencyList frequencies;
        LevelList levels;
        simulateSweep(options, 0, 1, frequencies, levels);
        QCOMPARE(frequencies.size(), 512);
        QCOMPARE(levels.size(), 512);
        QCOMPARE(frequencies.first(), start);
        QCOMPARE(frequencies[1], second);
        // The last point has to be the end itself, although the steps are cut to whole hertz.
        QCOMPARE(frequencies.last(), end);
        QVERIFY(std::is_sorted(frequencies.begin(), frequencies.end()));
        // Mostly noise near the floor, with carriers well above it.
        LevelList sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        // Element 256 of 512 sorted levels is the middle one, so at least half of the points lie
        // in the noise whatever the carriers do.
        QVERIFY2(sorted[256] > -99 && sorted[256] < -90, qPrintable(QString::number(sorted[256])));
        QVERIFY(sorted.last() > -60);
        for (double level : levels)
            QVERIFY(!qIsNaN(level));
    }

    // The carriers are on for 4 s, then off for 4 s, and so on. While they
    // are on the strongest point is the strongest carrier's top; while they
    // are off it is the weak steady signal, which the noise never outgrows.
    void carriersComeAndGo_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("on");
        QTest::newRow("first sweep") << 0.0 << true;
        QTest::newRow("1 s") << 1.0 << true;
        QTest::newRow("last sweep of the first spell") << 3.75 << true;
        QTest::newRow("4 s") << 4.0 << false;
        QTest::newRow("6 s") << 6.0 << false;
        QTest::newRow("last quiet sweep") << 7.75 << false;
        QTest::newRow("8 s") << 8.0 << true;
        QTest::newRow("25 s") << 25.0 << true;
        QTest::newRow("29 s") << 29.0 << false;
    }
    void carriersComeAndGo()
    {
        QFETCH(double, seconds);
        QFETCH(bool, on);
        SimulatedSweepsOptions options;
        FrequencyList frequencies;
        LevelList levels;
        simulateSweep(options, seconds, 7, frequencies, levels);
        constexpr int carrierPoint = 61;
        constexpr int steadyPoint = 383;
        QCOMPARE(frequencies[carrierPoint], quint64(2411937377ULL));
        QCOMPARE(frequencies[steadyPoint], quint64(2474951076ULL));
        const int strongest
            = static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin());
        const QString seen = QStringLiteral("carrier %1 dBm, steady %2 dBm, strongest point %3")
                                 .arg(levels[carrierPoint])
                                 .arg(levels[steadyPoint])
                                 .arg(strongest);
        if (on) {
            QVERIFY2(levels[carrierPoint] > -52.5, qPrintable(seen));
            QCOMPARE(strongest, carrierPoint);
        } else {
            QVERIFY2(levels[carrierPoint] < -89, qPrintable(seen));
            QCOMPARE(strongest, steadyPoint);
        }
        QVERIFY2(levels[steadyPoint] > -84.5 && levels[steadyPoint] < -83.5, qPrintable(seen));
    }

    // Half a minute of the producer's sweeps, one every 250 ms as the
    // program makes them, through the tab's side of the hand-off. Each line
    // is 4 s of badge states: Alert while the carriers are on, Idle while
    // they are off. Only the first quiet spell starts with two alerts: the
    // steady signal is then new as the strongest point, an unstable peak
    // until three kept sweeps show it there.
    void badgeOverHalfAMinute()
    {
        Fixture.build();
        AnalysisTab& tab = *Fixture.Tab;
        QString states;
        for (int sweep = 0; sweep < halfMinuteSweeps; ++sweep) {
            feedSweep(tab, sweep);
            states += tab.IndicatorLabel->text() == QLatin1String("Idle") ? 'I'
                : tab.IndicatorLabel->text() == QLatin1String("Alert")    ? 'A'
                                                                          : '?';
        }
        const QString expected = QStringLiteral("AAAAAAAAAAAAAAAA"
                                                "AAIIIIIIIIIIIIII"
                                                "AAAAAAAAAAAAAAAA"
                                                "IIIIIIIIIIIIIIII"
                                                "AAAAAAAAAAAAAAAA"
                                                "IIIIIIIIIIIIIIII"
                                                "AAAAAAAAAAAAAAAA"
                                                "IIIIIIII");
        QCOMPARE(states, expected);
    }

    // A message shown in a quiet spell stays until the carriers are back.
    void messageStaysWhileTheCarriersAreOff_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start notice")
            << "start"
            << "Option A is on: Start saves the settings, logs the run, times CSV reports.";
        QTest::newRow("entry error")
            << "entry"
            << "Not started: range start \"24x0\" is not a number; enter MHz, e.g. 2412.5.";
        QTest::newRow("CSV export") << "csv"
                                    << "CSV report saved to ";
    }
    void messageStaysWhileTheCarriersAreOff()
    {
        QFETCH(QString, action);
        QFETCH(QString, shown);
        Fixture.build();
        AnalysisTab& tab = *Fixture.Tab;
        // Into the first quiet spell, past its two sweeps with findings.
        constexpr int firstIdleSweep = 18;
        constexpr int nextSpell = 32;
        for (int sweep = 0; sweep < firstIdleSweep; ++sweep)
            feedSweep(tab, sweep);
        if (action == QLatin1String("entry"))
            tab.RangeStartEdit->setText(QStringLiteral("24x0"));
        QPushButton* button = action == QLatin1String("csv") ? tab.CsvButton : tab.StartButton;
        button->click();
        const QString message = tab.StatusBar->currentMessage();
        QVERIFY2(message.startsWith(shown), qPrintable(message));
        for (int sweep = firstIdleSweep; sweep < nextSpell; ++sweep) {
            feedSweep(tab, sweep);
            QCOMPARE(tab.StatusBar->currentMessage(), message);
        }
        feedSweep(tab, nextSpell);
        QCOMPARE(tab.StatusBar->currentMessage(),
            QStringLiteral("Signals found in the latest sweep: see the findings table."));
    }

    // In the Wi-Fi mode the tab analyses each scan: the producer goes on,
    // but none of its sweeps replaces the scan's grid, bars or history,
    // until the default mode is chosen again.
    void wifiModeTakesNoProducerSweeps()
    {
        Fixture.build();
        AnalysisTab& tab = *Fixture.Tab;
        tab.ModeCombo->setCurrentIndex(1);
        QVERIFY(tab.WiFiMode);
        auto network = std::make_shared<Network>();
        network->Ssid = QStringLiteral("SIM channel 6");
        network->Channel = 6;
        network->Level = -40;
        analysisOnScan(tab, { network });
        QCOMPARE(tab.LastSweep.Freqs.size(), 256);

        SimulatedSweepsOptions options;
        options.PeriodMs = 1;
        const ProducerScope producer { startSimulatedSweeps(tab.Callbacks, options) };
        // Counted once the hand-off has returned from the GUI thread.
        QTRY_VERIFY_WITH_TIMEOUT(producer.Sweeps->Delivered >= 3, 20000);
        QCOMPARE(tab.LastSweep.Freqs.size(), 256);
        QCOMPARE(tab.LastSweep.Freqs.last(), quint64(2485000000ULL));
        QCOMPARE(tab.SweepHistory.size(), 1);
        QVERIFY2(qAbs(tab.ChannelPeaks.value(6) - -40.0) < 1e-4,
            qPrintable(QString::number(tab.ChannelPeaks.value(6))));

        tab.ModeCombo->setCurrentIndex(0);
        QVERIFY(!tab.WiFiMode);
        QTRY_COMPARE_WITH_TIMEOUT(tab.LastSweep.Freqs.size(), 512, 20000);
        QCOMPARE(tab.LastSweep.Freqs.last(), quint64(2500000000ULL));
    }

    // Sweeps from the producer's thread reach the tab through the hand-off,
    // and the stop flag ends the producer.
    void deliversThroughTheCallbacks()
    {
        Fixture.build();
        AnalysisTab& tab = *Fixture.Tab;
        auto callbacks = std::make_shared<AnalysisWorkerCallbacks>();
        QVector<Qt::HANDLE> threads;
        QVector<quint64> firsts;
        QVector<int> sizes;
        QStringList statuses;
        // Called on the producer's thread; read here only once it has finished.
        callbacks->OnSweep = [&](FrequencyList f, LevelList l) {
            threads.append(QThread::currentThreadId());
            firsts.append(f.first());
            sizes.append(l.size());
        };
        callbacks->OnStatus = [&](QString text) { statuses.append(text); };
        SimulatedSweepsOptions options;
        // A short period keeps the wait for three sweeps brief.
        options.PeriodMs = 1;
        auto producer = startSimulatedSweeps(callbacks, options);
        QTRY_VERIFY(producer->Delivered >= 3);
        // Asking the producer to stop is followed by a wait for Finished, because the callbacks
        // write to this function's local lists from the other thread.
        stopSimulatedSweeps(*producer);
        QTRY_VERIFY(producer->Finished);
        // The status is sent once per run, not with each sweep.
        QCOMPARE(statuses,
            QStringList { QStringLiteral("Simulated sweeps: no sweeping hardware is attached.") });
        QVERIFY(!threads.contains(QThread::currentThreadId()));
        QCOMPARE(firsts.first(), quint64(2400000000ULL));
        QCOMPARE(sizes.first(), 512);

        // Through the tab's own hand-off, on the GUI thread.
        options.MaxSweeps = 2;
        QStringList shown;
        // Connected before the start, so that the first message is not missed.
        connect(tab.StatusBar, &QStatusBar::messageChanged, this,
            [&shown](const QString& message) { shown.append(message); });
        auto viaTab = startSimulatedSweeps(tab.Callbacks, options);
        // QTRY_VERIFY runs the event loop while it waits. A plain blocking wait would keep the
        // hand-offs from running on this thread.
        QTRY_VERIFY(viaTab->Finished);
        QCOMPARE(viaTab->Delivered.load(), qint64(2));
        QCOMPARE(tab.LastSweep.Freqs.size(), 512);
        // The status comes first; the sweeps' findings may replace it.
        QCOMPARE(
            shown.value(0), QStringLiteral("Simulated sweeps: no sweeping hardware is attached."));
    }

    // Empty slots are never called.
    // Without a thread to run on, the producer says so and counts as ended.
    void noThreadIsLoggedAndEndsTheProducer()
    {
        auto callbacks = std::make_shared<AnalysisWorkerCallbacks>();
        bool called = false;
        callbacks->OnStatus = [&called](QString) { called = true; };
        StderrCapture capture;
        std::shared_ptr<SimulatedSweeps> producer;
        {
            // The replacement starter is in force only inside this block, around the one call that
            // has to fail.
            ThreadStarterScope noThreads(failToStartThread);
            producer = startSimulatedSweeps(callbacks, SimulatedSweepsOptions());
        }
        const QByteArray logged = capture.text();
        // Checked without waiting: with no thread, Finished must already be set when the start
        // call returns, or callers waiting for it would wait forever.
        QVERIFY(producer->Finished);
        QCOMPARE(producer->Delivered.load(), qint64(0));
        QVERIFY(!called);
        QVERIFY2(
            logged.contains("The simulated sweep producer could not start: "), logged.constData());
        // One line feed means the failure was logged as a single line.
        QCOMPARE(logged.count('\n'), 1);
    }

    void emptySlotsAreSkipped()
    {
        SimulatedSweepsOptions options;
        options.PeriodMs = 0;
        options.MaxSweeps = 3;
        auto producer = startSimulatedSweeps(std::make_shared<AnalysisWorkerCallbacks>(), options);
        QTRY_VERIFY(producer->Finished);
        // Sweeps count as delivered even when no slot takes them, so MaxSweeps still ends the run.
        QCOMPARE(producer->Delivered.load(), qint64(3));
    }
};

QTEST_MAIN(TestSimulatedSweeps)
#include "tst_simulated_sweeps.moc"
