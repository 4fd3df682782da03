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
#include "analysis/status_messages.h"
#include "analysis/waterfall.h"
#include "app/main_window.h"
#include "app/refresh_loop.h"
#include "scan/network_listing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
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

// The widest status line the tab writes: five-character levels, full
// occupancy and full load.
const QString widestStatusLine
    = QString::fromUtf8("20th pct. -100.0 dBm \u00b7 Peak -100.0 dBm "
                        "\u00b7 Occupied 100.0 % \u00b7 CPU load 100.0 %");
// The widest error: the longest entry name and a quoted entry of the widest
// letter, cut to its first eight.
const QString widestError = QString::fromUtf8(
    "Not started: optional value \"WWWWWWWW\u2026\" is not a number; enter MHz, e.g. 2412.5.");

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

// Pixels of the columns from..to (inclusive) that differ from the image's
// top-left pixel.
int inkInColumns(const QImage& image, int from, int to)
{
    const QRgb background = image.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = qMax(0, from); x <= qMin(to, image.width() - 1); ++x)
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
    // Start refused with the given entries: a typed value that is not usable.
    void startWith(const QString& rangeStart, const QString& rangeEnd, const QString& optional)
    {
        tab().RangeStartEdit->setText(rangeStart);
        tab().RangeEndEdit->setText(rangeEnd);
        tab().OptionalValueCheck->setChecked(!optional.isEmpty());
        tab().OptionalValueEdit->setText(optional);
        tab().StartButton->click();
    }
    // The bar as it stands beside the widest status line.
    void besideTheWidestStatusLine()
    {
        tab().StatusLabel->setText(widestStatusLine);
        tab().StatusBar->layout()->activate();
        QCoreApplication::sendPostedEvents(tab().StatusBar, QEvent::LayoutRequest);
    }
    // Where the painted message ends.
    int messageEnd()
    {
        return statusMessageRect(*tab().StatusBar).left()
            + tab().StatusBar->fontMetrics().horizontalAdvance(
                shownStatusMessage(*tab().StatusBar));
    }
    void resizeWindow(const QSize& size)
    {
        Record->Window->resize(size);
        QTRY_COMPARE(Record->Window->size(), size);
        besideTheWidestStatusLine();
    }

    void initTestCase()
    {
        // The usual size of the desktop font, which Windows and the X server
        // give; the offscreen platform alone would choose 12 pt.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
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

    // Every message of Start's checks, in its widest form, is read whole in
    // a window of the default size, and ends before the status line.
    void messagesFitBesideTheWidestStatusLine_data()
    {
        QTest::addColumn<QString>("rangeStart");
        QTest::addColumn<QString>("rangeEnd");
        QTest::addColumn<QString>("optional");
        QTest::addColumn<QString>("message");
        const QString w16(16, QLatin1Char('W'));
        QTest::newRow("range start empty")
            << ""
            << "2485"
            << ""
            << "Not started: range start is empty; enter MHz, e.g. 2412.5.";
        QTest::newRow("range start not a number")
            << w16 << "2485"
            << ""
            << QString::fromUtf8("Not started: range start \"WWWWWWWW\u2026\" is not a number; "
                                 "enter MHz, e.g. 2412.5.");
        QTest::newRow("range end not finite")
            << "2400"
            << "-Infinity"
            << ""
            << QString::fromUtf8("Not started: range end \"-Infinit\u2026\" is not finite; enter "
                                 "MHz, e.g. 2412.5.");
        QTest::newRow("range start negative")
            << "-2412.500000"
            << "2485"
            << ""
            << QString::fromUtf8("Not started: range start \"-2412.50\u2026\" is negative; enter "
                                 "MHz, e.g. 2412.5.");
        QTest::newRow("range end too large")
            << "2400" << QString(30, QLatin1Char('9')) << ""
            << QString::fromUtf8("Not started: range end \"99999999\u2026\" is too large; enter "
                                 "MHz, e.g. 2412.5.");
        QTest::newRow("optional value not a number") << "2400"
                                                     << "2485" << w16 << widestError;
        QTest::newRow("optional value too large")
            << "2400"
            << "2485" << QString(30, QLatin1Char('9'))
            << QString::fromUtf8("Not started: optional value \"99999999\u2026\" is too large; "
                                 "enter MHz, e.g. 2412.5.");
        QTest::newRow("optional value not above 0")
            << "2400"
            << "2485"
            << "-99999999999"
            << QString::fromUtf8(
                   "Not started: optional value \"-9999999\u2026\" must be greater than 0 MHz.");
        QTest::newRow("start notice")
            << "2400"
            << "2485"
            << ""
            << "Option A is on: Start saves the settings, logs the run, times CSV reports.";
    }
    void messagesFitBesideTheWidestStatusLine()
    {
        QFETCH(QString, rangeStart);
        QFETCH(QString, rangeEnd);
        QFETCH(QString, optional);
        QFETCH(QString, message);
        QCOMPARE(Record->Window->size(), QSize(windowWidth, windowHeight));
        startWith(rangeStart, rangeEnd, optional);
        besideTheWidestStatusLine();
        QCOMPARE(tab().StatusBar->currentMessage(), message);
        QCOMPARE(shownStatusMessage(*tab().StatusBar), message);
        QVERIFY(tab().StatusBar->toolTip().isEmpty());
        const int end = statusMessageRect(*tab().StatusBar).left()
            + tab().StatusBar->fontMetrics().horizontalAdvance(message);
        QVERIFY2(end < tab().StatusLabel->x(),
            qPrintable(QStringLiteral("%1 %2").arg(end).arg(tab().StatusLabel->x())));
    }

    // The widest error as it looks at the default size, whole, and at the
    // window's minimum size, cut to end in "…" with the whole text as the
    // bar's tool tip. Back at the default size it is whole again.
    void widestErrorOnScreen_data()
    {
        QTest::addColumn<bool>("minimum");
        QTest::addColumn<QString>("name");
        QTest::newRow("default size") << false << "widest_error_default";
        QTest::newRow("minimum size") << true << "widest_error_minimum";
    }
    void widestErrorOnScreen()
    {
        QFETCH(bool, minimum);
        QFETCH(QString, name);
        QStatusBar* bar = tab().StatusBar;
        const QSize size
            = minimum ? Record->Window->minimumSizeHint() : QSize(windowWidth, windowHeight);
        // The window's layout allows it narrower than the default.
        if (minimum)
            QVERIFY2(size.width() < windowWidth - 200, qPrintable(QString::number(size.width())));
        resizeWindow(size);
        startWith(QStringLiteral("2400"), QStringLiteral("2485"), QString(16, QLatin1Char('W')));
        besideTheWidestStatusLine();
        QCOMPARE(bar->currentMessage(), widestError);
        // Squeezed or not, the range entries show their whole frequencies
        // (an entry that scrolls would show "2400" as "400").
        for (const QLineEdit* edit : { tab().RangeStartEdit, tab().RangeEndEdit }) {
            const int room = edit->contentsRect().width() - 4;
            QVERIFY2(edit->fontMetrics().horizontalAdvance(QStringLiteral("2400.5")) < room,
                qPrintable(QString::number(room)));
        }
        const QString shown = shownStatusMessage(*bar);
        if (minimum) {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY2(shown.size() < widestError.size() - 20, qPrintable(shown));
            QVERIFY2(widestError.startsWith(shown.chopped(1)), qPrintable(shown));
            QCOMPARE(bar->toolTip(), widestError);
        } else {
            QCOMPARE(shown, widestError);
            QVERIFY(bar->toolTip().isEmpty());
        }

        QTest::qWait(20);
        const QImage shot = Record->Window->grab().toImage();
        shot.save(screenshotPath(name));
        QCOMPARE(shot.size(), size);
        const QImage strip = bar->grab().toImage();
        const int end = messageEnd();
        const int lineLeft = tab().StatusLabel->x();
        // The last letter (or the "…") is painted where the text ends, and
        // nothing of the message reaches the status line.
        QVERIFY2(inkInColumns(strip, end - 6, end - 1) > 5,
            qPrintable(QString::number(inkInColumns(strip, end - 6, end - 1))));
        QCOMPARE(inkInColumns(strip, end + 1, lineLeft - 1), 0);
        QVERIFY(inkInColumns(strip, lineLeft, lineLeft + tab().StatusLabel->width()) > 200);

        if (minimum) {
            resizeWindow(QSize(windowWidth, windowHeight));
            QCOMPARE(shownStatusMessage(*bar), widestError);
            QVERIFY(bar->toolTip().isEmpty());
        }
    }

    // Export messages name a path in the home folder, which may be long:
    // they are cut like any other, and the tool tip holds the whole text.
    void longExportMessageIsCut()
    {
        QString deep = Home.path();
        for (int level = 0; level < 4; ++level)
            deep += QStringLiteral("/a-folder-with-a-name-of-about-forty-letters");
        QVERIFY(QDir().mkpath(deep));
        qputenv("HOME", deep.toLocal8Bit());
        tab().CsvButton->click();
        qputenv("HOME", Home.path().toLocal8Bit());
        besideTheWidestStatusLine();
        QStatusBar* bar = tab().StatusBar;
        QVERIFY2(bar->currentMessage().contains(deep), qPrintable(bar->currentMessage()));
        const QString shown = shownStatusMessage(*bar);
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(bar->currentMessage().startsWith(shown.chopped(1)), qPrintable(shown));
        QCOMPARE(bar->toolTip(), bar->currentMessage());
        QVERIFY(messageEnd() < tab().StatusLabel->x());
    }

    // A producer whose frequencies drift a little from sweep to sweep gives
    // new titles every sweep, and findings stay for the life of the program,
    // so the table of a long session holds thousands of rows. Pictures of its
    // top and of its end; every column fits its widest text, wherever that
    // row is, as Qt's own fit of the shown table measures it.
    void thousandsOfFindings()
    {
        constexpr int points = 512;
        constexpr int findings = 5000;
        for (quint64 sweep = 0; tab().FindingsByTitle.size() < findings; ++sweep) {
            FrequencyList frequencies;
            LevelList levels;
            for (int i = 0; i < points; ++i) {
                frequencies.append(2400000000ULL + 200000ULL * quint64(i) + 1000ULL * sweep);
                levels.append(-90.0 - i % 5);
            }
            levels[40 + static_cast<int>(sweep % 10) * 40] = -45.0;
            analysisTick(tab(), frequencies, levels);
        }
        QTableWidget* table = tab().FindingsTable;
        QCOMPARE(table->rowCount(), tab().FindingsByTitle.size());
        QVERIFY(table->rowCount() >= findings);
        verifyCommonPicture(shoot(QStringLiteral("findings_5000")));
        table->scrollToBottom();
        verifyCommonPicture(shoot(QStringLiteral("findings_5000_end")));

        QVector<int> widths;
        for (int column = 0; column < table->columnCount(); ++column)
            widths.append(table->columnWidth(column));
        table->resizeColumnsToContents();
        for (int column = 0; column < table->columnCount(); ++column)
            QCOMPARE(table->columnWidth(column), widths.at(column));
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
        // Rendered in the test's own folder and copied for people to look
        // at, so runs side by side never read each other's page.
        const QString out = QDir(Home.path()).filePath(QStringLiteral("analysis_pdf"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QDir(Home.path()).filePath(pdfs.first()), out });
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page(out + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        const QString shown = QStringLiteral(TEST_BUILD_DIR "/screenshots/analysis_pdf.png");
        QFile::remove(shown);
        QFile::copy(out + QStringLiteral(".png"), shown);
        // A portrait page, with the tab's picture across its top.
        QVERIFY2(page.height() > page.width(), qPrintable(QString::number(page.width())));
        QVERIFY(distinctColours(page, QRect(0, 0, page.width(), page.height() / 2)) > 50);
    }
};

QTEST_MAIN(TestAnalysisScreens)
#include "tst_analysis_screens.moc"
