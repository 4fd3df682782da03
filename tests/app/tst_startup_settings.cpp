/*
 * Checks how the settings file becomes an app's settings, and how the interface name in them
 * becomes its scanner. The load tests put a file, or a directory in its place, at settingsPath(),
 * run loadAppSettings and count the lines that reach standard error. The selection tests skip the
 * file: they start from an App in memory and look at the scanner that selectInterface leaves
 * behind. The load tests share one folder and the process environment, so what one row changes
 * must be overwritten or put back for the next.
 */
#include "../support/fake_listing.h"
#include "../support/fd_capture.h"

#include "app/startup_settings.h"
#include "scan/command_scanner.h"
#include "store/settings_file.h"

#include <QtTest>

namespace {

// Shell code for the fake listing program. The doubled backslashes leave \n for the shell's printf
// to expand, and the blank line separates the two interfaces.
const QByteArray twoInterfaces
    = "printf '    Name : wlan0\\n    Description : Test adapter\\n    State : connected\\n\\n"
      "    Name : wlp3s0\\n    State : disconnected\\n'";

// A null scanner or one of another type gives a marker text that equals no expected name, so the
// comparison fails with a readable value instead of a crash.
QString scannerInterface(const App& app)
{
    auto* scanner = dynamic_cast<const CommandScanner*>(app.Scanner.get());
    return scanner ? scanner->Interface : QStringLiteral("<not a command scanner>");
}

} // namespace

class TestStartupSettings : public QObject {
    Q_OBJECT

    FakeListing Listing;
    QTemporaryDir Config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit()); }

    void loadAppSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("loggedLines");
        const QByteArray i = interfaceKey.toUtf8();
        const QByteArray p = intervalKey.toUtf8();
        QTest::newRow("stored values")
            << (i + ": \"wlan0\"\n" + p + ": 1000\n") << QStringLiteral("wlan0") << 1000 << 0;
        // One below the 1000 that the row above accepts: 999 is replaced by the default 3000, not
        // raised to 1000, and nothing is logged.
        QTest::newRow("too short a period") << (p + ": 999\n") << QString() << 3000 << 0;
        QTest::newRow("not decodable")
            << QByteArray("[: this is not : yaml\n") << QString() << 3000 << 1;
    }
    void loadAppSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, interfaceName);
        QFETCH(int, period);
        QFETCH(int, loggedLines);
        const QString path = settingsPath().Path;
        QVERIFY(!path.isEmpty());
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        // The rows share one path, so the text of the row before must be cut off.
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        out.close();

        App app;
        FdCapture err(STDERR_FILENO);
        ::loadAppSettings(app);
        QCOMPARE(err.finish().count('\n'), loggedLines);
        QVERIFY(app.Settings);
        QCOMPARE(app.Settings->Interface, interfaceName);
        QCOMPARE(app.Settings->IntervalMs, period);
        QCOMPARE(app.SettingsPath, path);
    }

    // Without a readable file the defaults are used, and the reason is logged once.
    void loadAppSettingsWithoutUsableFile_data()
    {
        QTest::addColumn<bool>("configFolderKnown");
        QTest::newRow("settings file cannot be read") << true;
        QTest::newRow("no configuration folder") << false;
    }
    void loadAppSettingsWithoutUsableFile()
    {
        QFETCH(bool, configFolderKnown);
        const QByteArray home = qgetenv("HOME");
        // Asked for while both variables are still set, because the clean-up and the last check
        // need the path after they are gone.
        const QString path = settingsPath().Path;
        QVERIFY(!path.isEmpty());
        // An earlier row may have left a regular file here, and mkpath cannot make a directory
        // over it.
        QFile::remove(path);
        // A directory where the file should be cannot be read as one.
        QVERIFY(QDir().mkpath(path));
        // Both have to go: without XDG_CONFIG_HOME alone, the XDG rules fall back to .config under
        // HOME.
        if (!configFolderKnown) {
            qunsetenv("XDG_CONFIG_HOME");
            qunsetenv("HOME");
        }

        App app;
        FdCapture err(STDERR_FILENO);
        ::loadAppSettings(app);
        const QByteArray logged = err.finish();
        // Put back before the first check, since a failing QCOMPARE returns at once and would
        // leave later rows without their folders.
        qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
        qputenv("HOME", home);
        QDir(path).removeRecursively();

        QCOMPARE(logged.count('\n'), 1);
        QVERIFY(app.Settings);
        QCOMPARE(app.Settings->Interface, QString());
        QCOMPARE(app.Settings->IntervalMs, 3000);
        QCOMPARE(app.SettingsPath, configFolderKnown ? path : QString());
    }

    void selectInterface_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("listings");
        QTest::newRow("automatic") << QString() << twoInterfaces << QString() << QString() << 0;
        QTest::newRow("white space only is automatic")
            << QStringLiteral(" \t\u00a0\u2003") << twoInterfaces << QString() << QString() << 0;
        QTest::newRow("listed") << QStringLiteral("wlp3s0") << twoInterfaces
                                << QStringLiteral("wlp3s0") << QString() << 1;
        QTest::newRow("listed, with spaces around")
            << QStringLiteral("  wlan0\u00a0") << twoInterfaces << QStringLiteral("wlan0")
            << QString() << 1;
        QTest::newRow("other letter case is missing") << QStringLiteral("WLAN0") << twoInterfaces
                                                      << QString() << QStringLiteral("WLAN0") << 1;
        QTest::newRow("not listed") << QStringLiteral(" wlan9 ") << twoInterfaces << QString()
                                    << QStringLiteral("wlan9") << 1;
        // A listing that succeeds but names no interface counts as proof that the name is absent,
        // so it is reported missing and the scanner gets the empty, automatic name. In the next
        // row the listing fails with status 3, which proves nothing, so the name is kept.
        QTest::newRow("empty listing") << QStringLiteral("wlan0") << QByteArray("exit 0")
                                       << QString() << QStringLiteral("wlan0") << 1;
        QTest::newRow("listing fails, name stays")
            << QStringLiteral("wlan9") << QByteArray("echo broken; exit 3")
            << QStringLiteral("wlan9") << QString() << 1;
    }
    void selectInterface()
    {
        QFETCH(QString, configured);
        QFETCH(QByteArray, listing);
        QFETCH(QString, used);
        QFETCH(QString, missing);
        QFETCH(int, listings);
        Listing.write("exit 0", listing);
        App app;
        app.Settings = std::make_shared<Settings>(Settings { configured, 3000 });
        app.MissingInterface = QStringLiteral("left over");
        // Held until the test ends, so the old scanner's address cannot be reused and the
        // inequality below shows that a new one was made.
        ScannerRef previous = std::make_shared<CommandScanner>(QStringLiteral("old"));
        app.Scanner = previous;

        ::selectInterface(app);
        QCOMPARE(scannerInterface(app), used);
        QCOMPARE(app.MissingInterface, missing);
        // The stored name keeps its spaces; the trimmed form goes to the scanner or to the missing
        // name.
        QCOMPARE(app.Settings->Interface, configured);
        QVERIFY(app.Scanner != previous);
        QCOMPARE(Listing.callsWith(3), listings);
    }

    void selectInterfaceWithoutSettings()
    {
        App app;
        ::selectInterface(app);
        QVERIFY(app.Settings);
        QCOMPARE(app.Settings->IntervalMs, 3000);
        QCOMPARE(scannerInterface(app), QString());
    }
};

QTEST_MAIN(TestStartupSettings)
#include "tst_startup_settings.moc"
