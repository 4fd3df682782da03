/*
 * Checks the simulated sweep producer in three layers: the options derived from a tab's profile,
 * the shape of a single computed sweep, and the thread that delivers sweeps through the callbacks.
 * The first two call plain functions and need no event loop. The thread tests start a producer,
 * wait until it reports Finished, and only then read what the callbacks recorded. One test also
 * sends sweeps through a real tab, where the event loop must run for the hand-off to the GUI
 * thread.
 */
#include "analysis_fixture.h"

#include "../support/stderr_capture.h"
#include "../support/thread_starters.h"
#include "analysis/analysis_profile.h"
#include "analysis/simulated_sweeps.h"
#include "analysis/sweep_callbacks.h"

#include <QStatusBar>
#include <QThread>
#include <QtTest>
#include <algorithm>

class TestSimulatedSweeps : public QObject {
    Q_OBJECT

    AnalysisFixture Fixture;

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

    // The fourth carrier is on for the first half of each 12 s period.
    void oneCarrierComesAndGoes()
    {
        SimulatedSweepsOptions options;
        FrequencyList frequencies;
        LevelList on, off;
        // The two calls differ only in the time: 1 s lies in the first half of the 12 s period, 7
        // s in the second.
        simulateSweep(options, 1, 7, frequencies, on);
        simulateSweep(options, 7, 7, frequencies, off);
        // 0.85 * 511 is 434.35, so point 434 is looked at, 85 percent of the way through the
        // range.
        const int at = int(0.85 * 511);
        QVERIFY2(on[at] > -62, qPrintable(QString::number(on[at])));
        QVERIFY2(off[at] < -88, qPrintable(QString::number(off[at])));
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
