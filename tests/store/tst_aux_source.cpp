/*
 * Checks that starting the aux source fails in the same way on every attempt, even from two
 * threads at once, and leaves the shared manager inactive and without a reading. A separate case
 * reads a state of its own that holds valid values.
 */
#include "core/texts.h"
#include "store/aux_source.h"

#include <QtTest>
#include <atomic>
#include <thread>

class TestAuxSource : public QObject {
    Q_OBJECT

    static void verifyNoReading()
    {
        const AuxReadingResult current = currentAuxReading(auxManager());
        QCOMPARE(current.Valid, false);
        QCOMPARE(current.Reading.Valid, false);
        QCOMPARE(current.Reading.ValueA, 0.0);
        QCOMPARE(current.Reading.ValueB, 0.0);
    }

private slots:
    void startAttemptsAtOnceAllFailAlike()
    {
        verifyNoReading();
        constexpr int attempts = 200;
        // Holds the second thread back until this one is ready, so that the two series of attempts
        // can overlap.
        std::atomic<bool> go { false };
        QVector<AuxStartResult> background(attempts);
        std::thread other([&] {
            while (!go.load())
                std::this_thread::yield();
            for (AuxStartResult& result : background)
                result = startAuxSource(auxManager());
        });
        go.store(true);
        QVector<AuxStartResult> here(attempts);
        for (AuxStartResult& result : here)
            result = startAuxSource(auxManager());
        // Joined before any check on the results: a QVERIFY that returned earlier would destroy a
        // running std::thread and end the process.
        other.join();

        const QString message = here.first().Err.Message;
        QVERIFY(message.contains(auxUnavailableMessage));
        for (const QVector<AuxStartResult>* side : { &here, &background })
            for (const AuxStartResult& result : *side) {
                QCOMPARE(result.Err.Message, message);
                QVERIFY(!result.Handle);
                QVERIFY(!result.Stop);
            }
        QVERIFY(!auxManager().Active);
        verifyNoReading();
    }

    void readingOfAStateIsItsCopy()
    {
        // A local state leaves the shared manager untouched for the other test.
        AuxSourceState state;
        state.Reading = { 1.25, -3.5, true };
        const AuxReadingResult result = auxReadingOf(state);
        QVERIFY(result.Valid);
        QCOMPARE(result.Reading.ValueA, 1.25);
        QCOMPARE(result.Reading.ValueB, -3.5);
    }
};

QTEST_APPLESS_MAIN(TestAuxSource)
#include "tst_aux_source.moc"
