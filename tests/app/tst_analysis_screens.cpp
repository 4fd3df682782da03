// The analysis tab as a person sees it in the real main window: pictures of
// the Wi-Fi mode fed by the stand-in's simulated scans, of the sweep mode fed
// by the simulated producer, after a Start, and of the exported PDF page.
// They are written to the build folder to be looked at, and checked by
// pixels for what each one must show.

#include "../support/fake_listing.h"
#include "../support/thread_starters.h"

#include "analysis/analysis_tab.h"
#include "analysis/analysis_update.h"
#include "analysis/peak_bars.h"
#include "analysis/simulated_sweeps.h"
#include "analysis/waterfall.h"
#include "app/main_window.h"
#include "app/refresh_loop.h"
#include "scan/network_listing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int analysisTabIndex = 5;
constexpr int scanRounds = 20;
constexpr int windowWidth = 1200;
constexpr int windowHeight = 680;

QString screenshotPath(const QString& name)
{
    QDir().mkpath(QStringLiteral(TEST_BUILD_DIR "/screenshots"));
    return QStringLiteral(TEST_BUILD_DIR "/screenshots/analysis_%1.png").arg(name);
}

// One listing of the stand-in's simulated radio environment, as the
// program's scanner would read it.
NetworkList simulatedScan()
{
    QProcess listing;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WIFI_LISTING_BACKEND"), QStringLiteral("simulation"));
    listing.setProcessEnvironment(env);
    listing.start(QStringLiteral(WIFI_LISTING_BIN),
        { QStringLiteral("wlan"), QStringLiteral("show"), QStringLiteral("networks"),
            QStringLiteral("mode=bssid") });
    if (!listing.waitForFinished(10000))
        return {};
    return toNetworkList(parseNetworks(listing.readAllStandardOutput()));
}

int distinctColours(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Pixels of the area that differ from its top-left pixel (the background).
int inkPixels(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != background ? 1 : 0;
    return n;
}

// Pixels painted in the bars' colour family: red 60, blue 200.
int barPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) == 60 && qBlue(p) == 200 ? 1 : 0;
        }
    return n;
}

} // namespace

class TestAnalysisScreens : public QObject {
    Q_OBJECT

    QTemporaryDir Home;
    FakeListing Listing;
    std::unique_ptr<App> Record;
    CountedTasks Tasks;

    AnalysisTab& tab() { return *Record->Analysis; }

    QImage shoot(const QString& name)
    {
        QTest::qWait(50);
        const QImage shot = Record->Window->grab().toImage();
        shot.save(screenshotPath(name));
        return shot;
    }

    // What every picture of the tab must show: a full window of many
    // colours, and a status line whose text is painted.
    void verifyCommonPicture(const QImage& shot)
    {
        QCOMPARE(shot.size(), QSize(windowWidth, windowHeight));
        QVERIFY2(distinctColours(shot, shot.rect()) > 50,
            qPrintable(QString::number(distinctColours(shot, shot.rect()))));
        QVERIFY(tab().StatusLabel->isVisible());
        const QImage line = tab().StatusLabel->grab().toImage();
        QVERIFY2(inkPixels(line) > 200, qPrintable(QString::number(inkPixels(line))));
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", Home.path().toLocal8Bit());
        qputenv("HOME", Home.path().toLocal8Bit());
        // The window's own scans find nothing; the test feeds the tab itself.
        Listing.write("exit 0");
        QVERIFY2(QFileInfo(QStringLiteral(WIFI_LISTING_BIN)).isExecutable(), WIFI_LISTING_BIN);
    }
    void init()
    {
        QDir(Home.path()).removeRecursively();
        QDir().mkpath(Home.path());
        {
            // The window's own first scan never runs: the tests feed the tab
            // themselves, and no scan task may outlive the test.
            ThreadStarterScope noScanTask(countTaskWithoutRunning);
            Record = buildMainWindow();
        }
        Record->ScanTimer->stop();
        Record->Window->show();
        Record->Tabs->setCurrentIndex(analysisTabIndex);
        QVERIFY(QTest::qWaitForWindowExposed(Record->Window));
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

    void wifiModeAfterScans_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("name");
        QTest::newRow("2.4 GHz") << 0 << "wifi_24ghz";
        QTest::newRow("5 GHz") << 1 << "wifi_5ghz";
        QTest::newRow("both bands") << 2 << "wifi_both";
    }
    void wifiModeAfterScans()
    {
        QFETCH(int, band);
        QFETCH(QString, name);
        tab().ModeCombo->setCurrentIndex(1);
        tab().BandCombo->setCurrentIndex(band);
        const NetworkList networks = simulatedScan();
        QVERIFY(networks.size() > 20);
        for (int round = 0; round < scanRounds; ++round)
            applyScanResults(*Record, networks);
        const QImage shot = shoot(name);
        verifyCommonPicture(shot);

        // The newest rows show the networks' channels, not one flat colour.
        const QImage waterfall = tab().Waterfall->Widget->grab().toImage();
        for (int y : { 1, 2 * scanRounds / 3 })
            QVERIFY2(distinctColours(waterfall, QRect(0, y, waterfall.width(), 1)) > 20,
                qPrintable(QString::number(y)));
        const QImage bars = tab().PeakBars->Widget->grab().toImage();
        QVERIFY2(barPixels(bars) > 500, qPrintable(QString::number(barPixels(bars))));
    }

    void sweepModeFedByTheProducer()
    {
        SimulatedSweepsOptions options;
        options.PeriodMs = 50;
        options.MaxSweeps = 40;
        auto producer = startSimulatedSweeps(tab().Callbacks, options);
        QTRY_VERIFY_WITH_TIMEOUT(producer->Finished.load(), 20000);
        QCOMPARE(producer->Delivered.load(), qint64(40));
        const QImage shot = shoot(QStringLiteral("sweeps"));
        verifyCommonPicture(shot);
        const QImage waterfall = tab().Waterfall->Widget->grab().toImage();
        QVERIFY(distinctColours(waterfall, QRect(0, 1, waterfall.width(), 1)) > 20);
        const QImage bars = tab().PeakBars->Widget->grab().toImage();
        QVERIFY2(barPixels(bars) > 500, qPrintable(QString::number(barPixels(bars))));
    }

    void afterStart()
    {
        QVERIFY(!tab().OptionCheckA->isChecked());
        tab().StartButton->click();
        QVERIFY(tab().OptionCheckA->isChecked());
        tab().StartButton->click();
        QVERIFY(!tab().StartButton->isEnabled());
        QVERIFY(tab().StopButton->isEnabled());
        applyScanResults(*Record, simulatedScan());
        SimulatedSweepsOptions options;
        options.PeriodMs = 20;
        options.MaxSweeps = 20;
        auto producer = startSimulatedSweeps(tab().Callbacks, options);
        QTRY_VERIFY_WITH_TIMEOUT(producer->Finished.load(), 20000);
        verifyCommonPicture(shoot(QStringLiteral("started")));
        tab().StopButton->click();
    }

    // A message and the status line share the tab's status bar: the message
    // on the left, whole, and the latest status line on the right.
    void statusBarShowsMessageAndStatusLine_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("slider warning") << "slider"
                                        << "High sensitivity: weak signals may become findings.";
        QTest::newRow("mode message") << "mode"
                                      << "Wi-Fi mode: every scan is analysed as a frequency grid.";
        QTest::newRow("test alert") << "alert"
                                    << "Test alert only: nothing was detected.";
    }
    void statusBarShowsMessageAndStatusLine()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        if (action == "slider")
            tab().ParamSlider->setValue(50);
        else if (action == "mode")
            tab().ModeCombo->setCurrentIndex(1);
        else
            tab().AlertTestButton->click();
        // A flat sweep: a status line, and no finding whose message would
        // replace the one above.
        FrequencyList frequencies;
        LevelList levels;
        for (int i = 0; i < 512; ++i) {
            frequencies.append(2400000000ULL + 200000ULL * quint64(i));
            levels.append(-90.0);
        }
        analysisTick(tab(), frequencies, levels);
        QCOMPARE(tab().StatusBar->currentMessage(), message);
        QVERIFY(tab().StatusLabel->isVisible());
        QVERIFY2(tab().StatusLabel->text().startsWith(QStringLiteral("20th pct. -90.0 dBm")),
            qPrintable(tab().StatusLabel->text()));
        QTest::qWait(20);

        const QImage bar = tab().StatusBar->grab().toImage();
        bar.save(screenshotPath(QStringLiteral("status_bar_") + action));
        const int lineLeft = tab().StatusLabel->x();
        const QImage messageArea = bar.copy(0, 0, lineLeft - 4, bar.height());
        const QImage lineArea = tab().StatusLabel->grab().toImage();
        QVERIFY2(inkPixels(messageArea) > 200, qPrintable(QString::number(inkPixels(messageArea))));
        QVERIFY2(inkPixels(lineArea) > 200, qPrintable(QString::number(inkPixels(lineArea))));
        // The message ends before the status line begins: the last columns
        // of its area are empty, so nothing of it was cut off.
        const QImage gap = bar.copy(lineLeft - 24, 0, 20, bar.height());
        QCOMPARE(inkPixels(gap), 0);
    }

    void exportedPdfPage()
    {
        SimulatedSweepsOptions options;
        options.PeriodMs = 20;
        options.MaxSweeps = 20;
        auto producer = startSimulatedSweeps(tab().Callbacks, options);
        QTRY_VERIFY_WITH_TIMEOUT(producer->Finished.load(), 20000);
        tab().PdfButton->click();
        const QStringList pdfs
            = QDir(Home.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        QCOMPARE(pdfs.size(), 1);
        const QString out = QStringLiteral(TEST_BUILD_DIR "/screenshots/analysis_pdf");
        QFile::remove(out + QStringLiteral(".png"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QDir(Home.path()).filePath(pdfs.first()), out });
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page(out + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // A portrait page, with the tab's picture across its top.
        QVERIFY2(page.height() > page.width(), qPrintable(QString::number(page.width())));
        QVERIFY(distinctColours(page, QRect(0, 0, page.width(), page.height() / 2)) > 50);
    }
};

QTEST_MAIN(TestAnalysisScreens)
#include "tst_analysis_screens.moc"
