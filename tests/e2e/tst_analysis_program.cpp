// The analysis tab of the real program, driven from the keyboard: empty in
// its default mode without a sweep producer, and in the Wi-Fi mode a
// waterfall that shows where the scanned networks are. With the simulated
// producer, a waterfall and a badge that follow its sweeps.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Last: the X11 headers define macros that clash with Qt's names.
#include "program_run.h"

namespace {

// The analysis tab is the sixth; the window opens on the first.
constexpr int rightPressesToAnalysis = 5;

// Tab presses from the tab bar to the mode choice. The focus follows the
// order in which the tab's widgets are made, skipping disabled ones: Start,
// range preset, range start, range end, slider, scenario, option A,
// option B, optional-value check, optional-value entry, mode. Stop, the
// source choice (there is no choice of producer) and the auxiliary source
// are disabled in the default mode.
constexpr int tabPressesToModeChoice = 11;
// Start is the first widget of the tab's focus order.
constexpr int tabPressesToStart = 1;

constexpr QRgb waterfallBackground = qRgb(15, 20, 30);
constexpr QRgb waterfallFill = qRgb(10, 10, 20);
constexpr int waterfallMinimumWidth = 400;
constexpr int waterfallMinimumHeight = 300;
// The caption sits in the waterfall's top left corner, below its first rows.
constexpr int captionHeight = 30;
constexpr int rowsAboveCaption = 3;
// Every colour of the ramp is darker than this grey; the window around the
// plots is lighter.
constexpr int darkGray = 180;

// The badge's backgrounds. Its alert colour is in no other part of the
// window; its idle grey in a few pixels of the frames.
constexpr QRgb alertBadge = qRgb(0xc6, 0x28, 0x28);
constexpr QRgb idleBadge = qRgb(0xd9, 0xd9, 0xd9);
constexpr int badgeMinimumPixels = 1000;
// The producer's carriers change every 4 s; this leaves room for a slow start
// and a busy machine.
constexpr int badgeWaitMs = 30000;

// The 2.4 GHz view: 256 points from 2400 to 2485 MHz.
constexpr double band24LowMhz = 2400;
constexpr double band24HighMhz = 2485;
constexpr int gridPoints = 256;

// The top left block of at least minimumWidth pixels of one colour, grown
// down as far as both its side columns keep the colour; empty if none.
QRect blockOf(const QImage& image, QRgb colour, int minimumWidth)
{
    for (int y = 0; y < image.height(); ++y) {
        int x = 0;
        while (x < image.width()) {
            if (image.pixel(x, y) != colour) {
                ++x;
                continue;
            }
            int end = x;
            while (end < image.width() && image.pixel(end, y) == colour)
                ++end;
            if (end - x >= minimumWidth) {
                int bottom = y;
                while (bottom + 1 < image.height() && image.pixel(x, bottom + 1) == colour
                    && image.pixel(end - 1, bottom + 1) == colour)
                    ++bottom;
                return QRect(QPoint(x, y), QPoint(end - 1, bottom));
            }
            x = end;
        }
    }
    return QRect();
}

// Pixels of the area that are not of the colour, leaving out the caption.
int otherPixels(const QImage& image, const QRect& area, QRgb colour)
{
    const QRect caption(area.topLeft(), QSize(area.width() / 2, captionHeight));
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != colour && !caption.contains(x, y) ? 1 : 0;
    return count;
}

// The screen column of the waterfall that shows this frequency of the
// 2.4 GHz view: point i covers the columns x with x * 256 / width == i.
int columnOf(const QRect& area, double mhz)
{
    const double point = (mhz - band24LowMhz) / (band24HighMhz - band24LowMhz) * (gridPoints - 1);
    return area.left() + static_cast<int>((point + 0.5) * area.width() / gridPoints);
}

int pixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

QString describe(const QImage& image, int x, int y)
{
    const QColor c(image.pixel(x, y));
    return QStringLiteral("(%1, %2): %3,%4,%5")
        .arg(x)
        .arg(y)
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

} // namespace

class TestAnalysisProgram : public QObject {
    Q_OBJECT

    QTemporaryDir Home;

    QProcessEnvironment environment(const XServer& x) const
    {
        QProcessEnvironment env = programEnvironment(x, Home.path());
        // The default mode must stay without sweeps.
        env.remove(QStringLiteral("WIFI_SWEEP_PRODUCER"));
        return env;
    }

    // The shortest scan period keeps the wait for several scans short.
    void writeSettings() const
    {
        const QString folder = Home.filePath(programWindowTitle);
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/settings.yaml"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("interval_ms: 1000\n");
    }

private slots:
    void wifiModeWaterfallShowsTheChannels()
    {
        if (!standInListsNetworks())
            QSKIP("the listing stand-in does not list networks");
        writeSettings();

        XServer x;
        QVERIFY(x.start());
        QProcess program;
        const Window window
            = startProgramWindow(program, environment(x), x, QStringLiteral(WIFI_ANALYSER_BIN));
        QVERIFY(window != 0);

        QByteArray errors;
        auto scansApplied = [&] {
            errors += program.readAllStandardError();
            return errors.count("Scan applied:");
        };
        QVERIFY2(waitFor([&] { return scansApplied() >= 1; }, 6000), errors.constData());

        for (int press = 0; press < rightPressesToAnalysis; ++press) {
            x.pressKey(window, XK_Right);
            QTest::qWait(100);
        }

        // The default mode gets no sweeps here: the waterfall is its bare
        // background with the caption.
        const QString sweepShot = QStringLiteral(TEST_BUILD_DIR "/e2e-analysis-sweep.png");
        QImage before;
        QRect area;
        QVERIFY2(waitFor(
                     [&] {
                         if (!x.screenshot(sweepShot))
                             return false;
                         before = QImage(sweepShot);
                         area = blockOf(before, waterfallBackground, waterfallMinimumWidth);
                         return area.height() >= waterfallMinimumHeight;
                     },
                     5000),
            "no empty waterfall on the analysis tab");
        QVERIFY2(area.width() >= waterfallMinimumWidth, qPrintable(QString::number(area.width())));
        QCOMPARE(otherPixels(before, area, waterfallBackground), 0);

        for (int press = 0; press < tabPressesToModeChoice; ++press)
            x.pressKey(window, XK_Tab);
        x.pressKey(window, XK_Down);

        // Entering the mode draws the last scan; three more scans follow.
        const int scansAtSwitch = scansApplied();
        QVERIFY2(waitFor([&] { return scansApplied() >= scansAtSwitch + 3; }, 10000),
            errors.constData());
        const QString wifiShot = QStringLiteral(TEST_BUILD_DIR "/e2e-analysis-wifi.png");
        QImage after;
        const int top = area.top();
        auto fed = [&](int y) {
            for (int column = area.left(); column <= area.right(); ++column) {
                const QRgb pixel = after.pixel(column, y);
                if (pixel == waterfallFill || pixel == waterfallBackground)
                    return false;
            }
            return true;
        };
        const bool drawn = waitFor(
            [&] {
                if (!x.screenshot(wifiShot))
                    return false;
                after = QImage(wifiShot);
                return fed(top + rowsAboveCaption - 1);
            },
            5000);
        QVERIFY2(drawn,
            qPrintable(QStringLiteral("the Wi-Fi mode fed no rows; is the mode choice the "
                                      "widget %1 Tab presses on? top left %2")
                           .arg(tabPressesToModeChoice)
                           .arg(describe(after, area.left(), top))));

        // The fed image covers the whole plot; below the fed rows it is still
        // the fill colour.
        for (int column = area.left(); column <= area.right(); ++column)
            QVERIFY2(after.pixel(column, area.bottom()) == waterfallFill,
                qPrintable(describe(after, column, area.bottom())));
        for (int row = 0; row < rowsAboveCaption; ++row)
            QVERIFY2(fed(top + row), qPrintable(QString::number(row)));

        // Not flat: the levels along the band give many colours.
        QSet<QRgb> colours;
        for (int column = area.left(); column <= area.right(); ++column)
            colours.insert(after.pixel(column, top));
        QVERIFY2(colours.size() >= 10, qPrintable(QString::number(colours.size())));

        // The ramp's red grows with the level, 255 for 60 dB. The strongest
        // networks sit on channels 1, 6 and 11; the band's ends lie outside
        // every channel. The margin of about 5 dB leaves room for the
        // simulated levels' drift.
        auto heatAt = [&](double mhz) { return qRed(after.pixel(columnOf(area, mhz), top)); };
        const int lowEnd = qRed(after.pixel(area.left(), top));
        const int highEnd = qRed(after.pixel(area.right(), top));
        const QString heats = QStringLiteral("ends %1 %2, channels 1 %3, 6 %4, 11 %5")
                                  .arg(lowEnd)
                                  .arg(highEnd)
                                  .arg(heatAt(2412))
                                  .arg(heatAt(2437))
                                  .arg(heatAt(2462));
        for (double channelMhz : { 2412.0, 2437.0, 2462.0 }) {
            QVERIFY2(heatAt(channelMhz) >= lowEnd + 20, qPrintable(heats));
            QVERIFY2(heatAt(channelMhz) >= highEnd + 20, qPrintable(heats));
        }

        closeAndExpectCleanEnd(x, window, program);
    }

    // Under a file-size limit of 0 every save fails as on a full disk: the
    // program goes on, logs why, keeps the old file and leaves nothing
    // behind, and ends well. The settings are saved at start-up because
    // they are missing; the profile by the second Start (the first ticks
    // option A).
    void savesUnderAFileSizeLimitFailAndKeepTheOldFile()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(programWindowTitle);
        QVERIFY(QDir().mkpath(folder));
        const QString profile = folder + QStringLiteral("/analysis_profile.yaml");
        QFile old(profile);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("slider_value: 45\n");
        old.close();

        XServer x;
        QVERIFY(x.start());
        QProcess program;
        program.setProcessEnvironment(programEnvironment(x, home.path()));
        program.start(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("ulimit -f 0 && exec \"$0\""),
                QStringLiteral(WIFI_ANALYSER_BIN) });
        QVERIFY(program.waitForStarted());
        Window window = 0;
        QByteArray errors;
        waitFor(
            [&] {
                errors += program.readAllStandardError();
                return (window = x.find(programWindowTitle)) != 0
                    || program.state() == QProcess::NotRunning;
            },
            15000);
        QVERIFY2(window != 0,
            qPrintable(QStringLiteral("no window; %1 exit, code %2; %3")
                           .arg(program.exitStatus() == QProcess::NormalExit ? "normal" : "crash")
                           .arg(program.exitCode())
                           .arg(QString::fromLocal8Bit(errors))));

        const QByteArray settingsLine
            = "Settings file problem, continuing with defaults where needed: cannot write the "
              "settings file "
            + QFile::encodeName(folder) + "/settings.yaml: File too large\n";
        QVERIFY2(waitFor(
                     [&] {
                         errors += program.readAllStandardError();
                         return errors.contains(settingsLine);
                     },
                     5000),
            errors.constData());

        for (int press = 0; press < rightPressesToAnalysis; ++press) {
            x.pressKey(window, XK_Right);
            QTest::qWait(100);
        }
        for (int press = 0; press < tabPressesToStart; ++press)
            x.pressKey(window, XK_Tab);
        x.pressKey(window, XK_space);
        QTest::qWait(100);
        x.pressKey(window, XK_space);
        const QByteArray profileLine = "The analysis profile was not saved: cannot write the "
                                       "analysis profile "
            + QFile::encodeName(profile) + ": File too large\n";
        QVERIFY2(waitFor(
                     [&] {
                         errors += program.readAllStandardError();
                         return errors.contains(profileLine);
                     },
                     5000),
            errors.constData());

        closeAndExpectCleanEnd(x, window, program);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("slider_value: 45\n"));
        QStringList saved = QDir(folder).entryList(
            { QStringLiteral("settings.yaml*"), QStringLiteral("analysis_profile.yaml*") },
            QDir::AllEntries | QDir::Hidden | QDir::System);
        QCOMPARE(saved, QStringList { QStringLiteral("analysis_profile.yaml") });
    }

    // With the simulated producer the default mode is fed sweeps from the
    // start, and closing the window still ends the program at once while
    // the producer's thread waits to hand over its next sweep.
    void simulatedProducerFeedsTheDefaultMode()
    {
        XServer x;
        QVERIFY(x.start());
        QProcessEnvironment env = programEnvironment(x, Home.path());
        env.insert(QStringLiteral("WIFI_SWEEP_PRODUCER"), QStringLiteral("simulation"));
        QProcess program;
        const Window window
            = startProgramWindow(program, env, x, QStringLiteral(WIFI_ANALYSER_BIN));
        QVERIFY(window != 0);
        for (int press = 0; press < rightPressesToAnalysis; ++press) {
            x.pressKey(window, XK_Right);
            QTest::qWait(100);
        }

        // Sweeps fed while the tab was hidden went into an image of the
        // widget's size then; the first feed at the shown size starts one
        // that covers the whole plot, so no bare background is left. Below
        // the rows drawn since lies the fill colour.
        const QString shot = QStringLiteral(TEST_BUILD_DIR "/e2e-analysis-producer.png");
        QImage image;
        QRect fill;
        int rows = 0;
        const bool fed = waitFor(
            [&] {
                if (!x.screenshot(shot))
                    return false;
                image = QImage(shot);
                if (blockOf(image, waterfallBackground, waterfallMinimumWidth).isValid())
                    return false;
                fill = blockOf(image, waterfallFill, waterfallMinimumWidth);
                rows = 0;
                while (fill.isValid() && fill.top() - rows - 1 >= 0
                    && qGray(image.pixel(fill.left(), fill.top() - rows - 1)) < darkGray)
                    ++rows;
                return rows >= 4 && fill.height() >= 100;
            },
            10000);
        QVERIFY2(fed,
            qPrintable(QStringLiteral("no fed waterfall: %1 rows above a fill of %2x%3")
                           .arg(rows)
                           .arg(fill.width())
                           .arg(fill.height())));
        const int newest = fill.top() - rows;
        QSet<QRgb> colours;
        for (int column = fill.left(); column <= fill.right(); ++column)
            colours.insert(image.pixel(column, newest));
        QVERIFY2(colours.size() >= 10, qPrintable(QString::number(colours.size())));

        closeAndExpectCleanEnd(x, window, program);
    }

    // The simulated carriers come and go, and the badge with them: alert
    // while they are on, idle while they are off, then alert again.
    void badgeFollowsTheSimulatedCarriers()
    {
        XServer x;
        QVERIFY(x.start());
        QProcessEnvironment env = programEnvironment(x, Home.path());
        env.insert(QStringLiteral("WIFI_SWEEP_PRODUCER"), QStringLiteral("simulation"));
        QProcess program;
        const Window window
            = startProgramWindow(program, env, x, QStringLiteral(WIFI_ANALYSER_BIN));
        QVERIFY(window != 0);
        for (int press = 0; press < rightPressesToAnalysis; ++press) {
            x.pressKey(window, XK_Right);
            QTest::qWait(100);
        }

        QTemporaryDir shots;
        QVERIFY(shots.isValid());
        const QString polled = shots.filePath(QStringLiteral("badge.png"));
        int alert = 0;
        int idle = 0;
        auto shows = [&](QRgb colour) {
            return waitFor(
                [&] {
                    if (!x.screenshot(polled))
                        return false;
                    const QImage image(polled);
                    alert = pixelsOf(image, alertBadge);
                    idle = pixelsOf(image, idleBadge);
                    return pixelsOf(image, colour) >= badgeMinimumPixels;
                },
                badgeWaitMs);
        };
        auto seen = [&] { return QStringLiteral("alert %1, idle %2 pixels").arg(alert).arg(idle); };
        QVERIFY2(shows(alertBadge), qPrintable(seen()));
        QFile::remove(QStringLiteral(TEST_BUILD_DIR "/e2e-analysis-alert.png"));
        QFile::copy(polled, QStringLiteral(TEST_BUILD_DIR "/e2e-analysis-alert.png"));
        QVERIFY2(shows(idleBadge), qPrintable(seen()));
        QCOMPARE(alert, 0);
        QFile::remove(QStringLiteral(TEST_BUILD_DIR "/e2e-analysis-idle.png"));
        QFile::copy(polled, QStringLiteral(TEST_BUILD_DIR "/e2e-analysis-idle.png"));
        QVERIFY2(shows(alertBadge), qPrintable(seen()));

        closeAndExpectCleanEnd(x, window, program);
    }
};

QTEST_GUILESS_MAIN(TestAnalysisProgram)
#include "tst_analysis_program.moc"
