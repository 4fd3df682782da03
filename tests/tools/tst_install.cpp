// Installing into a prefix of its own gives a program that finds its
// stand-in beside it, an icon and a menu entry.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs cmake's install step once into a temporary prefix and then examines what landed there, so
// the test functions share one tree and depend on initTestCase having filled it. Child processes
// go through runProgram, which hands back a Run: status stays -1 when the program did not start or
// finish in time, is -2 after a crash, and otherwise is the exit code. When initTestCase fails, Qt
// Test skips the other functions.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks for up to two minutes. On the early return out and err stay empty, and the QProcess
// destructor kills a program that is still running.
Run runProgram(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(120000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(prefix.isValid());
        // cmake --install copies from a finished build tree and builds nothing itself; --prefix
        // overrides the prefix chosen at configure time.
        const Run install = runProgram(QStringLiteral("cmake"),
            { QStringLiteral("--install"), QStringLiteral(TEST_BUILD_DIR),
                QStringLiteral("--prefix"), prefix.path() });
        QVERIFY2(install.status == 0, install.out.constData());
    }

    void installsTheProgramWithItsStandInBesideIt()
    {
        const QFileInfo program(prefix.filePath(QStringLiteral("bin/wifi-analyser")));
        const QFileInfo standIn(prefix.filePath(QStringLiteral("bin/wifi-listing")));
        QVERIFY(program.isFile() && program.isExecutable());
        QVERIFY(standIn.isFile() && standIn.isExecutable());
    }

    void theInstalledStandInListsTheSimulatedNetworks()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Forcing the simulation keeps the result independent of the machine's own Wi-Fi hardware.
        env.insert(QStringLiteral("WIFI_LISTING_BACKEND"), QStringLiteral("simulation"));
        // Nothing of the build tree may be reached through PATH.
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        const Run listing = runProgram(prefix.filePath(QStringLiteral("bin/wifi-listing")),
            { QStringLiteral("wlan"), QStringLiteral("show"), QStringLiteral("networks"),
                QStringLiteral("mode=bssid") },
            env);
        QCOMPARE(listing.status, 0);
        QVERIFY2(listing.out.contains("SSID 1 : SIM "), listing.out.left(400).constData());
        QVERIFY(listing.out.contains("BSSID 1"));
    }

    void installsTheIconAndTheMenuEntry()
    {
        const QImage icon(
            prefix.filePath(QStringLiteral("share/icons/hicolor/256x256/apps/wifi-analyser.png")));
        // A missing or undecodable file gives a null image of size 0 by 0, so this comparison
        // covers those cases too.
        QCOMPARE(icon.size(), QSize(256, 256));

        QFile entry(prefix.filePath(QStringLiteral("share/applications/wifi-analyser.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = entry.readAll().split('\n');
        // The group header must come first. The entries below may stand in any order, but each
        // must match a whole line exactly.
        QCOMPARE(lines.value(0), QByteArray("[Desktop Entry]"));
        QVERIFY(lines.contains("Type=Application"));
        QVERIFY(lines.contains("Name=Wi-Fi Analyser"));
        QVERIFY(lines.contains("Exec=wifi-analyser"));
        QVERIFY(lines.contains("Icon=wifi-analyser"));
        // The desktop's own checker, where it is installed.
        const QString validator
            = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validator.isEmpty()) {
            const Run checked = runProgram(validator, { entry.fileName() });
            QVERIFY2(checked.status == 0, (checked.out + checked.err).constData());
        }
    }

private:
    // Lives as long as the test object, so the tree outlasts each test function and is deleted at
    // the end.
    QTemporaryDir prefix;
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
