// A process of its own, so that no earlier scan has started the pre-scan
// program yet.

#include "fake_listing_program.h"
#include "scan/command_scanner.h"

#include <QtTest>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Pre-scan programs start detached and record their call a moment later.
void settle()
{
    QTest::qWait(300);
}

} // namespace

class TestPreScanThrottle : public QObject {
    Q_OBJECT
private slots:
    void startsAtMostOnceEveryTwoSeconds()
    {
        FakeListingProgram fake;
        runPreScanProgram();
        QTRY_COMPARE(fake.calls(QStringLiteral("rescan")), QStringList { "[rescan]" });
        runPreScanProgram();
        std::this_thread::sleep_for(1300ms);
        // Starts nothing, so it must not push the next start further out.
        runPreScanProgram();
        std::this_thread::sleep_for(800ms);
        runPreScanProgram();
        QTRY_COMPARE(fake.calls(QStringLiteral("rescan")).size(), 2);
        settle();
        QCOMPARE(fake.calls(QStringLiteral("rescan")).size(), 2);
    }

    void overlappingCallsStartOnce()
    {
        FakeListingProgram fake;
        std::this_thread::sleep_for(2100ms);
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back(runPreScanProgram);
        for (std::thread& t : threads)
            t.join();
        QTRY_COMPARE(fake.calls(QStringLiteral("rescan")).size(), 1);
        settle();
        QCOMPARE(fake.calls(QStringLiteral("rescan")).size(), 1);
    }

    void retryWithinTwoSecondsStartsNoSecondPreScan()
    {
        FakeListingProgram fake;
        fake.setRun(QStringLiteral("networks"), QStringLiteral("any"), networkListing({ "A" }));
        std::this_thread::sleep_for(2100ms);
        const ScanResult result = CommandScanner(QString()).Scan();
        QVERIFY2(!result.Err, qPrintable(result.Err.Message));
        QCOMPARE(fake.calls(QStringLiteral("wlan")).size(), 2);
        settle();
        QCOMPARE(fake.calls(QStringLiteral("rescan")), QStringList { "[rescan]" });
    }
};

QTEST_GUILESS_MAIN(TestPreScanThrottle)
#include "tst_pre_scan_throttle.moc"
