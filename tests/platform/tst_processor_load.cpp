/*
 * Checks how processor load is worked out. parseProcStat turns the text of /proc/stat into a busy
 * and a total counter; advanceProcessorLoad compares such a pair with the one kept in a sampler
 * and gives a percentage, or nothing when no span can be measured. The order of calls matters,
 * because the first sample given to a fresh sampler only sets the start. The last test uses the
 * machine's own counters.
 */
#include "platform/processor_load.h"

#include <QtTest>

// Makes the type known to Qt's meta-type system, which test data columns need.
Q_DECLARE_METATYPE(ProcessorTimes)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Has the full type because QCOMPARE wants the same type on both sides, which std::nullopt would
// not give.
const std::optional<double> none;

} // namespace

class TestProcessorLoad : public QObject {
    Q_OBJECT

private slots:
    // Total is busy plus idle and iowait. In the first row busy is 4705 + 150 + 1120 + 0 + 30 + 5
    // = 6010, and total is 6010 + 16250 + 520 = 22780. The two guest counters are left out, since
    // the kernel already counts them within user and nice.
    void parsesTheAggregateLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<quint64>("busy");
        QTest::addColumn<quint64>("total");

        // user nice system idle iowait irq softirq steal guest guest_nice
        QTest::newRow("current kernel")
            << QByteArray("cpu  4705 150 1120 16250 520 0 30 5 100 7\n"
                          "cpu0 2000 70 500 8000 200 0 10 2 50 3\n"
                          "intr 114930548 113199788 3 0 5 263 0 4 [...]\n")
            << true << quint64(6010) << quint64(22780);
        // Four counters are enough: 100 + 20 + 30 = 150 busy, and 850 idle makes 1000.
        QTest::newRow("old kernel, four times")
            << QByteArray("cpu 100 20 30 850\n") << true << quint64(150) << quint64(1000);
        // Of the sum 36, idle 4 and iowait 5 are not busy, which leaves 27.
        QTest::newRow("not the first line") << QByteArray("btime 1700000000\ncpu 1 2 3 4 5 6 7 8\n")
                                            << true << quint64(27) << quint64(36);
        QTest::newRow("tabs and carriage return")
            << QByteArray("cpu\t10\t0\t10\t70\t10\r\n") << true << quint64(20) << quint64(100);
        // The total is exactly the largest 64-bit value and still accepted.
        QTest::newRow("largest sum")
            << QByteArray("cpu 18446744073709551610 0 0 5\n") << true
            << quint64(18446744073709551610ULL) << quint64(18446744073709551615ULL);

        QTest::newRow("empty") << QByteArray() << false << quint64(0) << quint64(0);
        // Lines of single processors do not stand in for the aggregate line.
        QTest::newRow("only processor lines")
            << QByteArray("cpu0 1 2 3 4 5\ncpu1 1 2 3 4 5\n") << false << quint64(0) << quint64(0);
        QTest::newRow("three times")
            << QByteArray("cpu 1 2 3\n") << false << quint64(0) << quint64(0);
        QTest::newRow("not a number")
            << QByteArray("cpu 1 2 x 4 5\n") << false << quint64(0) << quint64(0);
        QTest::newRow("negative") << QByteArray("cpu 1 2 -3 4 5\n") << false << quint64(0)
                                  << quint64(0);
        // The sum would wrap around to 0, so the text is refused.
        QTest::newRow("sum beyond 64 bits")
            << QByteArray("cpu 18446744073709551615 1 0 0\n") << false << quint64(0) << quint64(0);
    }
    void parsesTheAggregateLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, parsed);
        QFETCH(quint64, busy);
        QFETCH(quint64, total);
        const std::optional<ProcessorTimes> times = parseProcStat(text);
        QCOMPARE(times.has_value(), parsed);
        if (!parsed)
            return;
        QCOMPARE(times->Busy, busy);
        QCOMPARE(times->Total, total);
    }

    // Load is the growth of busy over the growth of total. From 1000 of 4000 to 1250 of 5000 that
    // is 250 / 1000, or 25 percent.
    void loadBetweenSamples_data()
    {
        QTest::addColumn<ProcessorTimes>("second");
        QTest::addColumn<std::optional<double>>("load");
        // Every row starts from busy 1000 of total 4000.
        QTest::newRow("a quarter busy") << ProcessorTimes { 1250, 5000 } << std::optional(25.0);
        QTest::newRow("idle") << ProcessorTimes { 1000, 4400 } << std::optional(0.0);
        QTest::newRow("all busy") << ProcessorTimes { 1400, 4400 } << std::optional(100.0);
        // Total did not grow, so there is nothing to divide by and no value, which is not the same
        // as a load of 0.
        QTest::newRow("no time passed") << ProcessorTimes { 1000, 4000 } << none;
        // Busy fell by 10 while total grew by 100; the load is held at 0.
        QTest::newRow("busy fell") << ProcessorTimes { 990, 4100 } << std::optional(0.0);
        // 500 busy within 100 total would be 500 percent; the load is held at 100.
        QTest::newRow("busy beyond the total")
            << ProcessorTimes { 1500, 4100 } << std::optional(100.0);
        // Total itself fell, from 4000 to 40, so no span can be measured.
        QTest::newRow("counters went back") << ProcessorTimes { 10, 40 } << none;
    }
    void loadBetweenSamples()
    {
        QFETCH(ProcessorTimes, second);
        QFETCH(std::optional<double>, load);
        ProcessorLoadSampler sampler;
        // With no sample before it, this one gives no load but becomes the start for the next.
        QCOMPARE(advanceProcessorLoad(sampler, ProcessorTimes { 1000, 4000 }), none);
        QVERIFY(sampler.HasSample);
        QCOMPARE(advanceProcessorLoad(sampler, second), load);
    }

    // Each sample measures from the one before, and one that measured
    // nothing does not move the start.
    void samplesChain()
    {
        ProcessorLoadSampler sampler;
        QCOMPARE(advanceProcessorLoad(sampler, ProcessorTimes { 100, 1000 }), none);
        QCOMPARE(advanceProcessorLoad(sampler, ProcessorTimes { 200, 1200 }), std::optional(50.0));
        QCOMPARE(advanceProcessorLoad(sampler, ProcessorTimes { 200, 1200 }), none);
        // Measured from 200 of 1200: busy grew by 90 and total by 100.
        QCOMPARE(advanceProcessorLoad(sampler, ProcessorTimes { 290, 1300 }), std::optional(90.0));
        QCOMPARE(sampler.LastBusy, quint64(290));
        QCOMPARE(sampler.LastTotal, quint64(1300));
        // After counters went back, the next sample measures from there.
        QCOMPARE(advanceProcessorLoad(sampler, ProcessorTimes { 0, 100 }), none);
        // The start is now 0 of 100, so 10 busy within 100 total gives 10 percent.
        QCOMPARE(advanceProcessorLoad(sampler, ProcessorTimes { 10, 200 }), std::optional(10.0));
    }

    void samplesThisMachine()
    {
        const std::shared_ptr<ProcessorLoadSampler> sampler = newProcessorLoadSampler();
        QVERIFY(sampler->HasSample);
        QVERIFY(sampler->LastTotal > 0);
        const std::optional<double> load = sampleProcessorLoad(*sampler);
        // The second reading may come before the counters have moved, so having no load is
        // accepted too.
        if (load) {
            QVERIFY2(*load >= 0.0 && *load <= 100.0, qPrintable(QString::number(*load)));
        }
    }
};

QTEST_APPLESS_MAIN(TestProcessorLoad)
#include "tst_processor_load.moc"
