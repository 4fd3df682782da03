// The real program under its own X server: its window, its scans, its
// screenshots and its end.

#include "views/networks_tab.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Last: the X11 headers define macros that clash with Qt's names.
#include "x_server.h"

namespace {

const QString windowTitle = QStringLiteral("Wi-Fi Analyser");

void writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

int pixelsOf(const QImage& image, const QColor& color)
{
    const QRgb wanted = color.rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == wanted ? 1 : 0;
    return count;
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir Home;

    QProcessEnvironment environment(const XServer& x) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.Name));
        env.insert(QStringLiteral("HOME"), Home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home.path());
        env.insert(QStringLiteral("WIFI_LISTING_BACKEND"), QStringLiteral("simulation"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

private slots:
    void windowShowsScansAndEndsWhenClosed()
    {
        QProcess standIn;
        standIn.start(QStringLiteral(WIFI_LISTING_BIN),
            { QStringLiteral("wlan"), QStringLiteral("show"), QStringLiteral("networks"),
                QStringLiteral("mode=bssid") });
        standIn.waitForFinished(10000);
        if (!standIn.readAllStandardOutput().contains("BSSID"))
            QSKIP("the listing stand-in does not list networks");

        XServer x;
        QVERIFY(x.start());
        QProcess program;
        program.setProcessEnvironment(environment(x));
        program.start(QStringLiteral(WIFI_ANALYSER_BIN), QStringList());
        QVERIFY(program.waitForStarted());

        Window window = 0;
        QVERIFY(waitFor([&] { return (window = x.find(windowTitle)) != 0; }, 15000));
        QCOMPARE(x.size(window), QSize(1200, 680));

        // The first scan starts with the window and the period is 3 s.
        QByteArray errors;
        QVERIFY2(waitFor(
                     [&] {
                         errors += program.readAllStandardError();
                         return errors.contains("Scan applied:");
                     },
                     6000),
            errors.constData());

        // One screenshot per tab, moving on with the Right key; each must
        // differ from the one before, or the key did not switch tabs.
        QImage previous;
        for (int tab = 1; tab <= 9; ++tab) {
            if (tab > 1) {
                x.pressKey(window, XK_Right);
                QTest::qWait(500);
            }
            const QString shot = QStringLiteral(TEST_BUILD_DIR "/e2e-tab-%1.png").arg(tab);
            QVERIFY(x.screenshot(shot));
            const QImage image(shot);
            QVERIFY2(image != previous, qPrintable(QStringLiteral("tab %1 did not show").arg(tab)));
            previous = image;
            if (tab == 2) {
                // The scan reached the networks table: its strong networks
                // show as bars in their band's colour.
                const int strong = pixelsOf(image, QColor(strongSignalColorName));
                QVERIFY2(strong > 1000, qPrintable(QString::number(strong)));
            }
        }

        x.askToClose(window);
        QVERIFY(program.waitForFinished(3000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }

    // A scan task blocked in the listing program must not hold up the end.
    void closingWhileTheListingHangs()
    {
        QTemporaryDir dir;
        const QString binary = dir.filePath(QStringLiteral("wifi-analyser"));
        QVERIFY(QFile::copy(QStringLiteral(WIFI_ANALYSER_BIN), binary));
        QFile::setPermissions(binary, QFile::ReadOwner | QFile::ExeOwner);
        writeScript(dir.filePath(QStringLiteral("wifi-listing")),
            "if [ $# -ge 4 ]; then\n"
            "  echo $$ > \"$(dirname \"$0\")/listing.pid\"\n"
            "  exec sleep 60\n"
            "fi\n"
            "exit 0\n");

        XServer x;
        QVERIFY(x.start());
        QProcess program;
        program.setProcessEnvironment(environment(x));
        program.start(binary, QStringList());
        QVERIFY(program.waitForStarted());
        Window window = 0;
        QVERIFY(waitFor([&] { return (window = x.find(windowTitle)) != 0; }, 15000));
        const QString pidFile = dir.filePath(QStringLiteral("listing.pid"));
        QVERIFY(waitFor([&] { return QFile::exists(pidFile); }, 5000));

        QElapsedTimer clock;
        clock.start();
        x.askToClose(window);
        const bool ended = program.waitForFinished(3000);
        qInfo("ended %lld ms after the close", static_cast<long long>(clock.elapsed()));

        QFile pid(pidFile);
        if (pid.open(QIODevice::ReadOnly))
            ::kill(pid.readAll().trimmed().toInt(), SIGKILL);
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // A failed probe hands over to the relaunch and ends before any window.
    void failedProbeEndsBeforeTheWindow()
    {
        QTemporaryDir dir;
        const QString binary = dir.filePath(QStringLiteral("wifi-analyser"));
        QVERIFY(QFile::copy(QStringLiteral(WIFI_ANALYSER_BIN), binary));
        QFile::setPermissions(binary, QFile::ReadOwner | QFile::ExeOwner);
        writeScript(dir.filePath(QStringLiteral("wifi-listing")),
            "echo \"$1\" >> \"$(dirname \"$0\")/calls.log\"\n"
            "[ \"$1\" = probe ] && exit 1\n"
            "exit 0\n");

        XServer x;
        QVERIFY(x.start());
        QProcess program;
        program.setProcessEnvironment(environment(x));
        program.start(binary, QStringList());
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(x.find(windowTitle), Window(0));
        QFile calls(dir.filePath(QStringLiteral("calls.log")));
        QByteArray seen;
        // The relaunch is started without waiting for it.
        QVERIFY(waitFor(
            [&] {
                if (calls.open(QIODevice::ReadOnly)) {
                    seen = calls.readAll();
                    calls.close();
                }
                return seen.contains("relaunch");
            },
            5000));
        QVERIFY2(seen.startsWith("probe\n"), seen.constData());
        QVERIFY2(!seen.contains("wlan"), "a scan ran although the probe failed");
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
