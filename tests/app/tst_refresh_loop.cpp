/*
 * Checks how scan results reach the views: what an applied scan changes, what a failed, empty or
 * outdated one leaves alone, and how the repeating timer gets its period. Every case starts with a
 * freshly built window whose timer is stopped and whose first scan has been shown. Fake scanners
 * then supply the results, either directly through scanWorker or in background tasks that a
 * semaphore holds back, which fixes the order in which overlapping scans finish. Console output is
 * captured around single scans, because the printed lines are part of the expected behaviour.
 */
#include "../support/fake_listing.h"
#include "../support/fd_capture.h"
#include "../support/thread_starters.h"

#include "app/main_window.h"
#include "app/refresh_loop.h"
#include "core/radar_angle.h"
#include "views/channel_graph.h"
#include "views/channel_load.h"
#include "views/details_tab.h"
#include "views/radar_widget.h"
#include "views/signal_meter.h"

#include <QMainWindow>
#include <QSemaphore>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Gives the same list for the same arguments. Levels run from -50 down to -99 and channels from 1
// to 11, then both repeat: record 50 has level -50 again and record 11 has channel 1 again. The
// index in hex ends the address, 000a for record 10, so addresses stay distinct within a list, as
// the history looked up by address needs.
QVector<Network> records(int count, const QString& prefix = QStringLiteral("Net"))
{
    QVector<Network> list;
    for (int i = 0; i < count; ++i) {
        Network n;
        n.Ssid = prefix + QString::number(i);
        n.Bssid = QStringLiteral("02:00:00:00:%1").arg(i, 4, 16, QLatin1Char('0'));
        n.Level = -50 - i % 50;
        n.Channel = 1 + i % 11;
        list.append(n);
    }
    return list;
}

// Answers every scan with the same result, optionally after waiting for a
// gate to open.
class FakeScanner : public Scanner {
public:
    // Without a gate, Scan() returns at once.
    explicit FakeScanner(ScanResult result, std::shared_ptr<QSemaphore> gate = nullptr)
        : Result(std::move(result))
        , Gate(std::move(gate))
    { }
    InterfacesResult Interfaces() const override { return {}; }
    // Each call takes one permit, and the cases release one per gate. A second scan through the
    // same gated scanner would therefore block, which is one reason why the timer stays stopped in
    // those cases.
    ScanResult Scan() const override
    {
        if (Gate)
            Gate->acquire();
        return Result;
    }

private:
    ScanResult Result;
    // Shared between the case and the scanner, so the semaphore lives as long as a task may still
    // be waiting on it, even after the case has dropped its own pointer.
    std::shared_ptr<QSemaphore> Gate;
};

// What a scan may change, to see that a scan changed nothing.
struct Snapshot {
    NetworkList RadarNetworks;
    int HistoryKeys;
    int NetRows;
    int DetailRows;
    // The cells are compared by address, so a table refilled with new items counts as changed even
    // if the texts are equal.
    QTableWidgetItem* NetCell;
    QTableWidgetItem* DetailCell;

    static Snapshot of(const App& app)
    {
        return { app.Radar->Networks, app.Radar->History.size(), app.NetTable->rowCount(),
            app.DetailsTable->rowCount(), app.NetTable->item(0, 0), app.DetailsTable->item(0, 0) };
    }
    bool operator==(const Snapshot& o) const
    {
        return RadarNetworks == o.RadarNetworks && HistoryKeys == o.HistoryKeys
            && NetRows == o.NetRows && DetailRows == o.DetailRows && NetCell == o.NetCell
            && DetailCell == o.DetailCell;
    }
};

} // namespace

class TestRefreshLoop : public QObject {
    Q_OBJECT

    QTemporaryDir Config;
    FakeListing Listing;
    std::unique_ptr<App> Record;
    CountedTasks Tasks;

    // Calls scanWorker directly instead of through startScan, so the views and the console can be
    // checked as soon as it returns. The fresh scan number makes this result newer than those
    // before it.
    void scanWith(ScanResult result)
    {
        scanWorker(std::make_shared<FakeScanner>(std::move(result)), Record.get(),
            nextScanNumber(*Record));
    }

    // Starts a background scan of count networks named prefix0, prefix1, ...
    // that finishes only once the returned gate is released.
    std::shared_ptr<QSemaphore> startGatedScan(int count, const QString& prefix)
    {
        auto gate = std::make_shared<QSemaphore>();
        // Replacing the scanner does not disturb a scan that is already running, so two gated
        // scans can overlap. The caller must release each gate, because cleanup() waits for all
        // tasks and a blocked one would not end.
        Record->Scanner
            = std::make_shared<FakeScanner>(ScanResult { records(count, prefix), {} }, gate);
        startScan(*Record);
        return gate;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
        qputenv("HOME", Config.path().toLocal8Bit());
        Listing.write(printsNetworks(2));
    }
    void init()
    {
        Record = buildMainWindow();
        // With the timer stopped, no tick can add a scan, so row counts and log lines come only
        // from what the case itself starts.
        Record->ScanTimer->stop();
        // The scan that the window starts must have ended before the window goes.
        QTRY_COMPARE(Record->NetTable->rowCount(), 2);
    }
    void cleanup()
    {
        // What the case started must have ended before its window goes.
        if (Record && Record->ScanTimer != nullptr)
            Record->ScanTimer->stop();
        // Returns on failure, so the window and the record are destroyed only when no task is left
        // to use them.
        QVERIFY(Tasks.waitForAll());
        delete Record->Window;
        Record.reset();
    }

    void anglesSpreadByPosition_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("seven") << 7;
        QTest::newRow("fifty") << 50;
    }
    void anglesSpreadByPosition()
    {
        QFETCH(int, count);
        // Opened just before the scan and finished right after it, so that the line count below
        // covers this one scan.
        FdCapture err(STDERR_FILENO);
        scanWith({ records(count), Error::none() });
        const QByteArray logged = err.finish();

        const NetworkList& shown = Record->Radar->Networks;
        QCOMPARE(int(shown.size()), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(shown[size_t(i)]->Ssid, QStringLiteral("Net%1").arg(i));
            // The circle is divided evenly by position in the list: with two networks the second
            // stands at half of fullCircle, with fifty the neighbours are a fiftieth apart. The
            // first is at 0 for every count.
            QCOMPARE(shown[size_t(i)]->RadarAngle, double(i) * (fullCircle / double(count)));
        }
        // Every view gets the same records.
        QCOMPARE(Record->Meter->Networks, shown);
        QCOMPARE(Record->ChannelGraph->Networks, shown);
        QCOMPARE(Record->ChannelGraph2->Networks, shown);
        QCOMPARE(Record->NetTable->rowCount(), count);
        QCOMPARE(Record->DetailsTable->rowCount(), count);
        QCOMPARE(Record->DetailsTable->item(0, 5)->text(), formatRadarAngle(0));
        for (const NetworkRef& n : shown)
            QCOMPARE(Record->Radar->History.value(n->Bssid).size(), 1);
        // One count line per applied scan.
        QCOMPARE(logged.count('\n'), 1);
        // The spaces around the number keep a count of 2 from matching inside a longer number such
        // as 12.
        QVERIFY2(logged.contains(" " + QByteArray::number(count) + " "), logged.constData());
    }

    void failedOrEmptyScanChangesNothing_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("console");
        // The line break inside the error becomes a space, so the failure stays a single line on
        // standard output.
        QTest::newRow("failed")
            << QStringLiteral("listing program failed: exit 1: first\nsecond")
            << QByteArray("Scan failed: listing program failed: exit 1: first second\n");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void failedOrEmptyScanChangesNothing()
    {
        QFETCH(QString, error);
        QFETCH(QByteArray, console);
        // Fills the views first, so that a scan which wrongly cleared or refilled them would
        // differ from the snapshot.
        scanWith({ records(2), Error::none() });
        const Snapshot before = Snapshot::of(*Record);

        FdCapture out(STDOUT_FILENO);
        FdCapture err(STDERR_FILENO);
        scanWith({ {}, error.isEmpty() ? Error::none() : Error::of(error) });
        // The count line on standard error belongs to applied scans, so neither a failed nor an
        // empty scan may write there.
        QCOMPARE(err.finish(), QByteArray());
        QCOMPARE(out.finish(), console);
        QVERIFY(Snapshot::of(*Record) == before);
    }

    void periodFromSettings_data()
    {
        QTest::addColumn<bool>("hasSettings");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("period");
        // What the settings record must hold afterwards: a stored 500 is not just ignored, the
        // 3000 used in its place is written back. Without a settings record this column is not
        // checked.
        QTest::addColumn<int>("kept");
        QTest::newRow("500 is replaced") << true << 500 << 3000 << 3000;
        // 999 and 1000 lie on either side of the limit: 1000 is the shortest period that is kept.
        QTest::newRow("999 is replaced") << true << 999 << 3000 << 3000;
        QTest::newRow("1000 stays") << true << 1000 << 1000 << 1000;
        QTest::newRow("a long period stays") << true << 60000 << 60000 << 60000;
        QTest::newRow("no settings record") << false << 0 << 3000 << 0;
    }
    void periodFromSettings()
    {
        QFETCH(bool, hasSettings);
        QFETCH(int, stored);
        QFETCH(int, period);
        QFETCH(int, kept);
        QTimer* timer = Record->ScanTimer;
        if (hasSettings)
            Record->Settings->IntervalMs = stored;
        else
            Record->Settings.reset();
        restartScanTimer(*Record);
        // The existing timer object must be reused, so pointers to it and connections made to it
        // stay valid.
        QCOMPARE(Record->ScanTimer, timer);
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), period);
        if (hasSettings)
            QCOMPARE(Record->Settings->IntervalMs, kept);
        timer->stop();
    }

    void noScannerStopsTheTimer()
    {
        restartScanTimer(*Record);
        // Shows that the timer was running, so that the stop below can only come from the missing
        // scanner.
        QVERIFY(Record->ScanTimer->isActive());
        Record->Scanner.reset();
        restartScanTimer(*Record);
        QVERIFY(!Record->ScanTimer->isActive());
        startScan(*Record); // no scanner, no task
    }

    // Background scans overlap; each keeps the scanner it started with. A
    // scan that finishes after a later one has been shown is dropped, so
    // the views never go back in time.
    void anOlderResultDoesNotReplaceANewerOne()
    {
        // A starts first and so has the lower scan number, although its result is released last.
        const auto gateA = startGatedScan(3, QStringLiteral("A"));
        const auto gateB = startGatedScan(4, QStringLiteral("B"));

        gateB->release();
        QTRY_COMPARE(Record->NetTable->rowCount(), 4);
        QCOMPARE(Record->Radar->Networks.front()->Ssid, QStringLiteral("B0"));
        // Remembered to show that A's late result leaves the number alone. The wait after A's
        // release keeps the event loop running, so an update queued by that task would be
        // delivered and noticed.
        const quint64 shown = Record->LastAppliedScan;
        gateA->release();
        // The slow scan's task ends without touching any view.
        QTest::qWait(300);
        QCOMPARE(Record->LastAppliedScan, shown);
        QCOMPARE(Record->NetTable->rowCount(), 4);
        QCOMPARE(Record->Radar->Networks.front()->Ssid, QStringLiteral("B0"));
        // Row 3 exists only in B's list of four, since A has three networks.
        QCOMPARE(Record->DetailsTable->item(3, 0)->text(), QStringLiteral("B3"));
    }

    // Scans that finish in the order they started are all applied.
    void resultsInStartingOrderAreAllApplied()
    {
        const auto gateA = startGatedScan(3, QStringLiteral("A"));
        const auto gateB = startGatedScan(4, QStringLiteral("B"));

        gateA->release();
        QTRY_COMPARE(Record->NetTable->rowCount(), 3);
        QCOMPARE(Record->Radar->Networks.front()->Ssid, QStringLiteral("A0"));
        // Released only after A's three rows have appeared. With both gates open at once the
        // threads could finish in either order, and A might be dropped as outdated.
        gateB->release();
        QTRY_COMPARE(Record->NetTable->rowCount(), 4);
        QCOMPARE(Record->Radar->Networks.front()->Ssid, QStringLiteral("B0"));
    }

    void resultsByScanNumber_data()
    {
        QTest::addColumn<QVector<int>>("order");
        QTest::addColumn<QString>("shown");
        // Scan n shows n + 1 networks named "Sn-...".
        QTest::newRow("in order") << QVector<int> { 1, 2, 3 } << QStringLiteral("S3-");
        // Scan 3 is applied with its four networks; 1 and 2 then arrive with lower numbers and are
        // dropped, so S3 stays.
        QTest::newRow("last started finishes first")
            << QVector<int> { 3, 1, 2 } << QStringLiteral("S3-");
        QTest::newRow("middle one last") << QVector<int> { 1, 3, 2 } << QStringLiteral("S3-");
        QTest::newRow("first one last") << QVector<int> { 2, 1 } << QStringLiteral("S2-");
        QTest::newRow("the same scan twice") << QVector<int> { 2, 2 } << QStringLiteral("S2-");
    }
    void resultsByScanNumber()
    {
        QFETCH(QVector<int>, order);
        QFETCH(QString, shown);
        const quint64 base = Record->ScansStarted;
        // Reserves three numbers without starting a task, so base + 1 to base + 3 count as issued
        // and are newer than the window's own first scan.
        Record->ScansStarted += 3;
        for (int n : order) {
            const NetworkList list = toNetworkList(records(n + 1, QStringLiteral("S%1-").arg(n)));
            applyScanIfNewest(*Record, base + quint64(n), list);
        }
        QCOMPARE(Record->Radar->Networks.front()->Ssid, shown + QStringLiteral("0"));
        // Takes the digit out of the name: "S3-" gives 3, and scan 3 has 4 networks. This works
        // for single-digit scan numbers only.
        QCOMPARE(Record->NetTable->rowCount(), shown.mid(1, 1).toInt() + 1);
    }

    void failedScanLineStaysOneLine_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("console");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QByteArray("Scan failed: a b\n");
        QTest::newRow("carriage return")
            << QStringLiteral("a\rb") << QByteArray("Scan failed: a b\n");
        QTest::newRow("CRLF is one break")
            << QStringLiteral("a\r\nb") << QByteArray("Scan failed: a b\n");
        QTest::newRow("LFCR is two breaks")
            << QStringLiteral("a\n\rb") << QByteArray("Scan failed: a  b\n");
        QTest::newRow("vertical tab") << QStringLiteral("a\vb") << QByteArray("Scan failed: a b\n");
        QTest::newRow("form feed") << QStringLiteral("a\fb") << QByteArray("Scan failed: a b\n");
        QTest::newRow("next line")
            << QStringLiteral("a\u0085b") << QByteArray("Scan failed: a b\n");
        QTest::newRow("line separator")
            << QStringLiteral("a\u2028b") << QByteArray("Scan failed: a b\n");
        QTest::newRow("paragraph separator")
            << QStringLiteral("a\u2029b") << QByteArray("Scan failed: a b\n");
        QTest::newRow("every break at once")
            << QStringLiteral("1\r\n2\v3\f4\u00855\u20286\u20297\r8\n9")
            << QByteArray("Scan failed: 1 2 3 4 5 6 7 8 9\n");
        // U+2027 comes directly before the line separator U+2028, so this row catches a range that
        // starts one too early. The expected bytes are the UTF-8 form of the letters.
        QTest::newRow("tabs and other letters stay") << QStringLiteral(
            "a\tb \u00e9\u2027") << QByteArray("Scan failed: a\tb \xc3\xa9\xe2\x80\xa7\n");
    }
    void failedScanLineStaysOneLine()
    {
        QFETCH(QString, error);
        QFETCH(QByteArray, console);
        FdCapture out(STDOUT_FILENO);
        scanWith({ {}, Error::of(error) });
        QCOMPARE(out.finish(), console);
    }

    // With no thread to be had, starting a scan is a failed scan: one line,
    // no exception out of the timer's handler, and every view unchanged.
    void aScanWithoutAThreadIsAFailedScan()
    {
        scanWith({ records(2), Error::none() });
        const Snapshot before = Snapshot::of(*Record);
        // Would show five networks, so a scan that ran after all would be noticed in the snapshot.
        Record->Scanner = std::make_shared<FakeScanner>(ScanResult { records(5), {} });
        // Stays in force until the case returns, so it covers the wait as well. The timer's
        // handler is called directly, without waiting for a tick.
        ThreadStarterScope noThreads(&failToStartThread);
        FdCapture out(STDOUT_FILENO);
        onScanTimerTimeout(*Record);
        QCOMPARE(out.finish(),
            QByteArray("Scan failed: no thread could be started for the task: Resource "
                       "temporarily unavailable\n"));
        QTest::qWait(100);
        QVERIFY(Snapshot::of(*Record) == before);
    }

    void timerTickScans()
    {
        Record->Scanner = std::make_shared<FakeScanner>(ScanResult { records(5), {} });
        // The shortest period that restartScanTimer keeps, so the first tick comes after about one
        // second, well within the timeout of five. Five rows cannot be mistaken for the two of the
        // window's first scan.
        Record->Settings->IntervalMs = 1000;
        restartScanTimer(*Record);
        QTRY_COMPARE_WITH_TIMEOUT(Record->NetTable->rowCount(), 5, 5000);
        Record->ScanTimer->stop();
        // Let a task that a last tick may have started finish before teardown.
        QTest::qWait(100);
    }
};

QTEST_MAIN(TestRefreshLoop)
#include "tst_refresh_loop.moc"
