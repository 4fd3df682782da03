// Scans that the main window applies reach the analysis tab, and in its
// Wi-Fi mode they show in its plots.

#include "../support/fake_listing.h"
#include "../support/thread_starters.h"

#include "analysis/analysis_tab.h"
#include "analysis/waterfall.h"
#include "app/main_window.h"
#include "app/refresh_loop.h"

#include <QComboBox>
#include <QMainWindow>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int analysisTabIndex = 5;

// A scan of a busy 2.4 GHz band: two strong networks, weaker ones around.
NetworkList scan(int round)
{
    QVector<Network> records;
    const int channels[] = { 1, 6, 6, 11, 3 };
    const int levels[] = { -70, -42, -48, -55, -85 };
    for (int i = 0; i < 5; ++i) {
        Network n;
        n.Ssid = QStringLiteral("Net%1").arg(i);
        n.Bssid = QStringLiteral("02:00:00:00:00:%1").arg(i, 2, 10, QLatin1Char('0'));
        n.Channel = channels[i];
        n.Level = levels[i] - round % 3;
        records.append(n);
    }
    return toNetworkList(records);
}

} // namespace

class TestAnalysisScans : public QObject {
    Q_OBJECT

    QTemporaryDir Config;
    FakeListing Listing;
    std::unique_ptr<App> Record;
    CountedTasks Tasks;

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
        qputenv("HOME", Config.path().toLocal8Bit());
        // The window's own scans find nothing and leave the tab alone.
        Listing.write("exit 0");
    }
    void init()
    {
        {
            // The window's own first scan never runs: the tests feed the tab
            // themselves, and no scan task may outlive the test.
            ThreadStarterScope noScanTask(countTaskWithoutRunning);
            Record = buildMainWindow();
        }
        Record->ScanTimer->stop();
    }
    void cleanup()
    {
        // What the case started must have ended before its window goes.
        if (Record && Record->ScanTimer != nullptr)
            Record->ScanTimer->stop();
        QVERIFY(Tasks.waitForAll());
        delete Record->Window;
        Record.reset();
    }

    void scanReachesTheTabInEitherMode_data()
    {
        QTest::addColumn<bool>("wifi");
        QTest::newRow("default mode") << false;
        QTest::newRow("Wi-Fi mode") << true;
    }
    void scanReachesTheTabInEitherMode()
    {
        QFETCH(bool, wifi);
        AnalysisTab& tab = *Record->Analysis;
        tab.ModeCombo->setCurrentIndex(wifi ? 1 : 0);
        const NetworkList networks = scan(0);
        applyScanResults(*Record, networks);
        QCOMPARE(tab.LastNetworks, networks);
        QCOMPARE(tab.LastSweep.Freqs.size(), wifi ? 256 : 0);
        QCOMPARE(tab.ChannelPeaks.isEmpty(), !wifi);
        if (wifi) {
            // Channel 6's two networks, -42 and -48 dBm, add up to -41.03 dBm.
            QVERIFY2(qAbs(tab.ChannelPeaks.value(6) - -41.03) < 0.01,
                qPrintable(QString::number(tab.ChannelPeaks.value(6))));
        }
    }

    // After some scans the waterfall shows the channels, not one flat colour.
    void wifiWaterfallIsNotFlat()
    {
        Record->Window->show();
        Record->Tabs->setCurrentIndex(analysisTabIndex);
        QVERIFY(QTest::qWaitForWindowExposed(Record->Window));
        AnalysisTab& tab = *Record->Analysis;
        tab.ModeCombo->setCurrentIndex(1);
        for (int round = 0; round < 12; ++round)
            applyScanResults(*Record, scan(round));
        const QImage shot = tab.Waterfall->Widget->grab().toImage();
        QVERIFY(shot.width() >= 400);
        QVERIFY(shot.height() >= 300);

        // Rows above the caption are the newest scans; channel 6 (2437 MHz) lies at
        // 111/256 of the width, 2482 MHz beyond every network's reach.
        const int at6 = shot.width() * 111 / 256;
        const int quiet = shot.width() * 246 / 256;
        for (int y : { 1, 3 }) {
            QVERIFY(shot.pixel(at6, y) != shot.pixel(quiet, y));
            QSet<QRgb> colours;
            for (int x = 0; x < shot.width(); ++x)
                colours.insert(shot.pixel(x, y));
            QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
        }
    }
};

QTEST_MAIN(TestAnalysisScans)
#include "tst_analysis_scans.moc"
