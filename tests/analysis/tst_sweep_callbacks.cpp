/*
 * Checks that callbacks invoked on a producer thread take effect on the GUI thread, in the order
 * of the calls. newAnalysisCallbacks fills the slots of a hand-built tab; a std::thread then calls
 * them while runProducer keeps the event loop of the main thread turning. When the producer is
 * done, the tests look at the tab's sweep history, findings table, status bar and indicator label.
 */
#include "hand_built_tab.h"

#include "analysis/sweep_callbacks.h"

#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

// 2437 to 2441 MHz.
static FrequencyList fivePoints()
{
    return { mhz(2437), mhz(2438), mhz(2439), mhz(2440), mhz(2441) };
}

class TestSweepCallbacks : public QObject {
    Q_OBJECT

    // Spins the event loop, which runs the hand-offs, until the producer
    // thread is done.
    static bool runProducer(const std::function<void()>& producer)
    {
        // Atomic because the producer thread sets it while this thread polls it.
        std::atomic<bool> done { false };
        std::thread thread([&] {
            producer();
            done = true;
        });
        // Ten seconds at most; each pass of the loop handles events for up to about 50 ms.
        QDeadlineTimer deadline(10000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!done) {
            // Still blocked in a hand-off: leave it rather than hang the test.
            thread.detach();
            return false;
        }
        // The producer has returned by now, so this is brief. It also makes the thread's plain
        // writes, such as alertData, visible to the caller.
        thread.join();
        return true;
    }

private slots:
    void slotsThatAreSet()
    {
        HandBuiltTab t;
        newAnalysisCallbacks(t.Tab);
        QVERIFY(t.Tab.Callbacks);
        QVERIFY(t.Tab.Callbacks->OnSweep);
        QVERIFY(t.Tab.Callbacks->OnFinding);
        QVERIFY(t.Tab.Callbacks->OnStatus);
        // This slot and OnBusy stay empty, so a producer has to test a slot before it calls it.
        QVERIFY(!t.Tab.Callbacks->OnReserved);
        QVERIFY(t.Tab.Callbacks->OnError);
        QVERIFY(!t.Tab.Callbacks->OnBusy);
    }

    void backgroundThreadLandsOnTheGuiThreadInOrder()
    {
        HandBuiltTab t;
        newAnalysisCallbacks(t.Tab);
        QVector<QPair<QString, QThread*>> messages;
        connect(
            t.Tab.StatusBar, &QStatusBar::messageChanged, this, [&messages](const QString& text) {
                // messageChanged also fires with an empty text when a message is cleared; those
                // are left out.
                if (!text.isEmpty())
                    messages.append({ text, QThread::currentThread() });
            });

        // The producer holds its own reference to the callbacks and does not go through the tab
        // from its thread.
        const std::shared_ptr<AnalysisWorkerCallbacks> callbacks = t.Tab.Callbacks;
        const double* alertData = nullptr;
        const double* quietData = nullptr;
        const bool finished = runProducer([&] {
            callbacks->OnStatus("<b>Sweeping</b> 2437 to 2441 MHz");
            // The middle level stands 50 dB above its neighbours, enough to be reported as a
            // signal.
            LevelList alert { -90, -90, -40, -90, -90 };
            // The address of the list's data is noted before the move. The same address in the
            // tab's history later proves that no copy was made; constData() itself never forces
            // one.
            alertData = alert.constData();
            callbacks->OnSweep(fivePoints(), std::move(alert));
            callbacks->OnStatus("Second sweep");
            LevelList quiet { -90, -90, -90, -90, -90 };
            quietData = quiet.constData();
            callbacks->OnSweep(fivePoints(), std::move(quiet));
            Finding f;
            f.Title = "Carrier from the producer";
            f.Kind = 7;
            f.FreqHz = 2440000000ULL;
            callbacks->OnFinding(f);
            callbacks->OnError(Error::of("receiver lost"));
        });
        QVERIFY(finished);

        QThread* gui = QCoreApplication::instance()->thread();
        // The message about signals stands between the two statuses, so the first sweep was
        // analysed before the second status was shown. The quiet sweep and the finding add no
        // message of their own.
        const QVector<QPair<QString, QThread*>> expected {
            { "<b>Sweeping</b> 2437 to 2441 MHz", gui },
            { "Signals found in the latest sweep: see the findings table.", gui },
            { "Second sweep", gui },
            { "Sweep producer error: receiver lost", gui },
        };
        QCOMPARE(messages, expected);

        // Both sweeps were analysed in order; the lists changed owner
        // without being copied.
        QCOMPARE(t.Tab.SweepHistory.size(), 2);
        QCOMPARE(t.Tab.SweepHistory.at(0).constData(), alertData);
        QCOMPARE(t.Tab.SweepHistory.at(1).constData(), quietData);
        // The history entry and the latest sweep share one block of data, as Qt's containers do
        // until one of them is changed.
        QCOMPARE(t.Tab.LastSweep.Levels.constData(), quietData);
        QCOMPARE(t.Tab.LastSweep.Freqs, fivePoints());

        QCOMPARE(t.Tab.FindingsTable->rowCount(), 3);
        const Finding handedIn = t.Tab.FindingsByTitle.value("Carrier from the producer");
        QCOMPARE(handedIn.Kind, 7);
        QCOMPARE(handedIn.FreqHz, quint64(2440000000));
        // One match means the finding was entered in the table once.
        QCOMPARE(
            t.Tab.FindingsTable->findItems("Carrier from the producer", Qt::MatchExactly).size(),
            1);

        QCOMPARE(t.Tab.StatusBar->currentMessage(), QString("Sweep producer error: receiver lost"));
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString("Error"));
        QCOMPARE(t.Tab.IndicatorLabel->styleSheet(),
            QString("QLabel { background-color: #e8a317; color: #ffffff; border-radius: 4px; "
                    "padding: 2px 8px; }"));
    }

    void nextUpdateEndsTheErrorState()
    {
        HandBuiltTab t;
        newAnalysisCallbacks(t.Tab);
        const std::shared_ptr<AnalysisWorkerCallbacks> callbacks = t.Tab.Callbacks;
        QVERIFY(runProducer([&] {
            callbacks->OnError(Error::of("receiver lost"));
            // Five equal levels have no peak, so this pass reports nothing and only ends the error
            // state.
            callbacks->OnSweep(fivePoints(), LevelList(5, -90.0));
        }));
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString("Idle"));
        // A quiet pass leaves the status bar alone.
        QCOMPARE(t.Tab.StatusBar->currentMessage(), QString("Sweep producer error: receiver lost"));
    }

    void emptySweepChangesNothing()
    {
        HandBuiltTab t;
        newAnalysisCallbacks(t.Tab);
        const std::shared_ptr<AnalysisWorkerCallbacks> callbacks = t.Tab.Callbacks;
        // Frequencies without levels: the sweep must be dropped whole, so not even its frequencies
        // are stored.
        QVERIFY(runProducer([&] { callbacks->OnSweep(fivePoints(), LevelList {}); }));
        QVERIFY(t.Tab.SweepHistory.isEmpty());
        QVERIFY(t.Tab.LastSweep.Freqs.isEmpty());
        // Still blank rather than "Idle", so the indicator was not updated either.
        QCOMPARE(t.Tab.IndicatorLabel->text(), QString());
    }
};

QTEST_MAIN(TestSweepCallbacks)
#include "tst_sweep_callbacks.moc"
