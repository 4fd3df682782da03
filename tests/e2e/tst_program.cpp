// The real program under its own X server: its window, its scans, its
// screenshots and its end.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "../support/pixel_counts.h"
#include "../support/process_state.h"

// Last: the X11 headers define macros that clash with Qt's names.
#include "program_run.h"

namespace {

int distinctColours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

// What a screenshot of each tab must show beyond not being blank: colours
// of its painted view, each on at least so many pixels.
struct TabColour {
    int Tab;
    QRgb Colour;
    int AtLeast;
};
const TabColour tabColours[] = {
    { 1, qRgb(10, 20, 30), 100000 }, // radar backdrop
    { 1, qRgb(0, 120, 0), 1000 }, // radar rings
    { 2, qRgb(0x2e, 0x9e, 0x44), 1000 }, // strong networks' bars
    { 3, qRgb(7, 10, 18), 100000 }, // meter backdrop
    { 3, qRgb(0, 200, 160), 300 }, // meter rings
    { 4, qRgb(12, 14, 20), 100000 }, // channel graph backdrop
    { 4, qRgb(60, 80, 90), 500 }, // its frame
    { 5, qRgb(8, 12, 18), 100000 }, // channel load backdrop
    { 5, qRgb(60, 80, 90), 500 }, // its frame
};

// What is wrong with the screenshot of the given tab, or nothing.
QString tabProblem(const QImage& image, const QImage& previous, int tab)
{
    const QString name = QStringLiteral("tab %1").arg(tab);
    if (image == previous)
        return QStringLiteral("%1 did not show").arg(name);
    if (distinctColours(image) <= 16)
        return QStringLiteral("%1 shows %2 colours").arg(name).arg(distinctColours(image));
    for (const TabColour& c : tabColours) {
        if (c.Tab != tab)
            continue;
        const int found = pixelsOf(image, QColor(c.Colour));
        if (found < c.AtLeast)
            return QStringLiteral("%1: %2 pixels of %3")
                .arg(name)
                .arg(found)
                .arg(QColor(c.Colour).name());
    }
    if (tab == 4) {
        // The scan reached the channel graph: some channel has a bar.
        const int bars = pixelsOf(image, QColor(0, 120, 200)) + pixelsOf(image, QColor(0, 200, 255))
            + pixelsOf(image, QColor(0, 255, 180));
        if (bars <= 1000)
            return QStringLiteral("%1: %2 bar pixels").arg(name).arg(bars);
    }
    if (tab == 5 && orangePixels(image) <= 1000)
        return QStringLiteral("%1: %2 load pixels").arg(name).arg(orangePixels(image));
    return QString();
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir Home;

private slots:
    void windowShowsScansAndEndsWhenClosed()
    {
        if (!standInListsNetworks())
            QSKIP("the listing stand-in does not list networks");

        XServer x;
        QVERIFY(x.start());
        QProcess program;
        const Window window = startProgramWindow(
            program, programEnvironment(x, Home.path()), x, QStringLiteral(WIFI_ANALYSER_BIN));
        QVERIFY(window != 0);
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
        // differ from the one before, or the key did not switch tabs. A busy
        // machine may show a tab a little late, so each is taken again until
        // it shows what it must or the time is up.
        QImage previous;
        for (int tab = 1; tab <= 9; ++tab) {
            if (tab > 1)
                x.pressKey(window, XK_Right);
            const QString shot = QStringLiteral(TEST_BUILD_DIR "/e2e-tab-%1.png").arg(tab);
            QString problem;
            QImage image;
            waitFor(
                [&] {
                    if (!x.screenshot(shot)) {
                        problem = QStringLiteral("no screenshot");
                        return false;
                    }
                    image = QImage(shot);
                    problem = tabProblem(image, previous, tab);
                    return problem.isEmpty();
                },
                8000);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            previous = image;
        }

        closeAndExpectCleanEnd(x, window, program);
        if (QTest::currentTestFailed())
            return;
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
        const Window window
            = startProgramWindow(program, programEnvironment(x, Home.path()), x, binary);
        QVERIFY(window != 0);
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

    // A listing or pre-scan program that hangs does not outlive the program:
    // closing the window ends the program at once, and the program ends them.
    void closingEndsTheProgramsThatHang_data()
    {
        QTest::addColumn<QByteArray>("hangs");
        QTest::newRow("listing") << QByteArray("[ $# -ge 4 ]");
        QTest::newRow("pre-scan") << QByteArray("[ \"$1\" = rescan ]");
    }
    void closingEndsTheProgramsThatHang()
    {
        QFETCH(QByteArray, hangs);
        QTemporaryDir dir;
        const QString binary = dir.filePath(QStringLiteral("wifi-analyser"));
        QVERIFY(QFile::copy(QStringLiteral(WIFI_ANALYSER_BIN), binary));
        QFile::setPermissions(binary, QFile::ReadOwner | QFile::ExeOwner);
        writeScript(dir.filePath(QStringLiteral("wifi-listing")),
            "if " + hangs
                + "; then\n"
                  "  echo $$ >> \"$(dirname \"$0\")/hung.pids\"\n"
                  "  exec sleep 60\n"
                  "fi\n"
                  "exit 0\n");
        const QString pidFile = dir.filePath(QStringLiteral("hung.pids"));
        const auto hungPids = [&] {
            QList<int> pids;
            QFile file(pidFile);
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray& line : file.readAll().split('\n'))
                    if (!line.trimmed().isEmpty())
                        pids.append(line.trimmed().toInt());
            return pids;
        };

        XServer x;
        QVERIFY(x.start());
        QProcess program;
        const Window window
            = startProgramWindow(program, programEnvironment(x, Home.path()), x, binary);
        QVERIFY(window != 0);
        QVERIFY(waitFor([&] { return !hungPids().isEmpty(); }, 5000));

        x.askToClose(window);
        const bool ended = program.waitForFinished(3000);
        // What the program started may linger a moment before it is reaped.
        const QList<int> pids = hungPids();
        QList<int> left;
        waitFor(
            [&] {
                left.clear();
                for (int pid : pids)
                    if (stillRuns(pid))
                        left.append(pid);
                return left.isEmpty();
            },
            3000);
        for (int pid : left)
            ::kill(pid, SIGKILL);
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(left, QList<int>());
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
        program.setProcessEnvironment(programEnvironment(x, Home.path()));
        program.start(binary, QStringList());
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(x.find(programWindowTitle), Window(0));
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
