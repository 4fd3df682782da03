// The real program with listing programs that misbehave: one that floods its
// output, and ones that leave processes behind. The program stays within its
// memory, keeps its window working, and leaves nothing of theirs running
// once its window has closed or a signal has ended it.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

#include "../support/config_home.h"
#include "../support/fake_listing.h"
#include "../support/process_state.h"

// Last: the X11 headers define macros that clash with Qt's names.
#include "program_run.h"

namespace {

// What a flood may add to the peak memory of a normal run, in kB.
constexpr qint64 floodAllowanceKb = 64000;

// A copy of the program in a folder of its own, where it finds the stand-in
// listing program beside it first, and a configuration folder for it.
struct ProgramCopy {
    QTemporaryDir Dir;
    QTemporaryDir Home;

    QString binary() const { return Dir.filePath(QStringLiteral("wifi-analyser")); }
    QString file(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    bool make() const
    {
        return QFile::copy(QStringLiteral(WIFI_ANALYSER_BIN), binary())
            && QFile::setPermissions(binary(), QFile::ReadOwner | QFile::ExeOwner);
    }

    // The stand-in: each mode runs its shell snippet, the probe succeeds.
    void writeListing(const QByteArray& networks, const QByteArray& interfaces,
        const QByteArray& rescan = "exit 0") const
    {
        writeScript(file("wifi-listing"),
            "dir=$(dirname \"$0\")\n"
            "case \"$1 $3\" in\n"
            "  'wlan networks')\n"
                + networks
                + "\n  ;;\n"
                  "  'wlan interfaces')\n"
                + interfaces
                + "\n  ;;\n"
                  "  'rescan '*)\n"
                + rescan
                + "\n  ;;\n"
                  "esac\n"
                  "exit 0\n");
    }

    // Scans every second, for the interface that the listing shows: the
    // interface listing then runs at start-up, on the GUI thread.
    void writeSettings() const
    {
        const QString folder = Home.filePath(programWindowTitle);
        QVERIFY(QDir().mkpath(folder));
        QFile settings(folder + QStringLiteral("/settings.yaml"));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("interval_ms: 1000\ninterface: wlan9\n");
    }
};

// The peak resident memory of a running process, in kB; 0 if unknown.
qint64 peakMemoryKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts argv in a process group of its own, as a shell starts a job, with
// the signals that end it at their defaults and its output dropped; -1 if
// it cannot start.
pid_t startAsJob(const QStringList& argv, const QProcessEnvironment& env)
{
    std::vector<QByteArray> words;
    for (const QString& word : argv)
        words.push_back(QFile::encodeName(word));
    std::vector<QByteArray> settings;
    for (const QString& setting : env.toStringList())
        settings.push_back(setting.toLocal8Bit());
    std::vector<char*> args;
    for (QByteArray& word : words)
        args.push_back(word.data());
    args.push_back(nullptr);
    std::vector<char*> environment;
    for (QByteArray& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environment.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// The wait status of the child pid once it has ended within ms; otherwise it
// is killed and -1 returned, so that a failed check leaves nothing behind.
int waitForEnd(pid_t pid, int ms)
{
    int status = -1;
    if (waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, ms))
        return status;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

struct RunSeen {
    qint64 PeakKb = 0;
    QByteArray Out;
};

// Starts the copy, waits for three scans that show marker on standard output
// or error, checks that a key press still switches tabs, reads the peak
// memory and closes the window.
void runThreeScans(
    const ProgramCopy& copy, const XServer& x, const QByteArray& marker, RunSeen& seen)
{
    QProcess program;
    const Window window
        = startProgramWindow(program, programEnvironment(x, copy.Home.path()), x, copy.binary());
    QVERIFY(window != 0);
    QByteArray errors;
    const auto scans = [&] {
        seen.Out += program.readAllStandardOutput();
        errors += program.readAllStandardError();
        return seen.Out.count(marker.constData()) + errors.count(marker.constData());
    };
    QVERIFY2(waitFor([&] { return scans() >= 3; }, 15000), (seen.Out + errors).constData());

    const QString shot = copy.file("shot.png");
    QVERIFY(x.screenshot(shot));
    const QImage before(shot);
    x.pressKey(window, XK_Right);
    QVERIFY2(waitFor([&] { return x.screenshot(shot) && QImage(shot) != before; }, 8000),
        "the window did not answer a key");

    seen.PeakKb = peakMemoryKb(program.processId());
    closeAndExpectCleanEnd(x, window, program);
    seen.Out += program.readAllStandardOutput();
}

} // namespace

class TestChildPrograms : public QObject {
    Q_OBJECT
private slots:
    // A listing program that floods its output fails each scan with a message
    // that names the limit; the interface listing at start-up floods too.
    // The program's memory stays within 64 MB of a normal run's.
    void floodingListingProgram()
    {
        XServer x;
        QVERIFY(x.start());

        ProgramCopy normal;
        QVERIFY(normal.make());
        writeAll(normal.file("networks.txt"), networkListing(3));
        writeAll(normal.file("interfaces.txt"), "    Name : wlan9\n    State : connected\n");
        normal.writeListing("cat \"$dir/networks.txt\"", "cat \"$dir/interfaces.txt\"");
        normal.writeSettings();
        RunSeen normalRun;
        runThreeScans(normal, x, "Scan applied:", normalRun);
        if (QTest::currentTestFailed())
            return;

        ProgramCopy flood;
        QVERIFY(flood.make());
        const QByteArray floods
            = "echo $$ >> \"$dir/flood.pids\"\necho \"$3\" >> \"$dir/modes\"\nexec yes";
        flood.writeListing(floods, floods);
        flood.writeSettings();
        RunSeen floodRun;
        runThreeScans(flood, x, "Scan failed:", floodRun);
        const QList<int> pids = pidsIn(flood.file("flood.pids"));
        QList<int> left = stillRunning(pids);
        waitFor([&] { return (left = stillRunning(pids)).isEmpty(); }, 3000);
        killAll(pids);
        if (QTest::currentTestFailed())
            return;

        const QByteArray expected = "Scan failed: Network listing failed: wifi-listing printed "
                                    "more than 16 MiB of output and was stopped; output: \""
            + QByteArray("y ").repeated(1000) + "\"\xe2\x80\xa6 (16775215 more characters)";
        QCOMPARE(floodRun.Out.split('\n').value(0), expected);
        // The interface listing on the GUI thread came first, and the window
        // appeared all the same.
        const QByteArray modes = readAll(flood.file("modes"));
        QVERIFY2(
            modes.startsWith("interfaces\n") && modes.contains("networks\n"), modes.constData());
        QCOMPARE(left, QList<int>());

        qInfo("peak memory: %lld kB in a normal run, %lld kB with the flood",
            static_cast<long long>(normalRun.PeakKb), static_cast<long long>(floodRun.PeakKb));
        QVERIFY(normalRun.PeakKb > 0);
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the address sanitizer keeps freed memory, so the peak is not the program's");
#endif
        QVERIFY2(floodRun.PeakKb <= normalRun.PeakKb + floodAllowanceKb,
            qPrintable(
                QStringLiteral("%1 kB against %2 kB").arg(floodRun.PeakKb).arg(normalRun.PeakKb)));
    }

    // What a listing or pre-scan run starts ends with the program, also once
    // the process that started it has gone; a daemon, in a session of its
    // own, may stay.
    void whatTheRunsStartEndsWithTheProgram_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QByteArray>("rescan");
        QTest::addColumn<int>("started");
        QTest::addColumn<bool>("stays");
        const QByteArray hangsInAChild
            = "sleep 60 & echo $! >> \"$dir/started.pids\"; echo $$ >> \"$dir/started.pids\"; "
              "wait";
        const QByteArray leavesAChild
            = "sleep 60 & echo $! >> \"$dir/started.pids\"; echo listed; exit 0";
        QTest::newRow("listing that hangs in a child")
            << hangsInAChild << QByteArray("exit 0") << 2 << false;
        QTest::newRow("listing that leaves a child holding its output")
            << leavesAChild << QByteArray("exit 0") << 1 << false;
        QTest::newRow("listing that leaves a grandchild")
            << QByteArray("(sleep 60 >/dev/null & echo $! >> \"$dir/started.pids\"); exit 0")
            << QByteArray("exit 0") << 1 << false;
        QTest::newRow("pre-scan that hangs in a child")
            << QByteArray("exit 0") << hangsInAChild << 2 << false;
        QTest::newRow("pre-scan that leaves a child")
            << QByteArray("exit 0") << leavesAChild << 1 << false;
        // It writes its pid once it leads its own session.
        QTest::newRow("daemon") << QByteArray(
            "setsid sh -c 'echo $$ >> \"$1\"; exec sleep 60' sh "
            "\"$dir/started.pids\" >/dev/null 2>&1 &\n"
            "while [ ! -s \"$dir/started.pids\" ]; do sleep 0.01; done")
                                << QByteArray("exit 0") << 1 << true;
    }
    void whatTheRunsStartEndsWithTheProgram()
    {
        QFETCH(QByteArray, listing);
        QFETCH(QByteArray, rescan);
        QFETCH(int, started);
        QFETCH(bool, stays);
        ProgramCopy copy;
        QVERIFY(copy.make());
        copy.writeListing(listing, "exit 0", rescan);
        const QString pidFile = copy.file("started.pids");

        XServer x;
        QVERIFY(x.start());
        QProcess program;
        const Window window = startProgramWindow(
            program, programEnvironment(x, copy.Home.path()), x, copy.binary());
        QVERIFY(window != 0);
        QVERIFY(waitFor([&] { return pidsIn(pidFile).size() >= started; }, 5000));

        x.askToClose(window);
        const bool ended = program.waitForFinished(3000);
        const QList<int> pids = pidsIn(pidFile);
        QList<int> left = stillRunning(pids);
        if (!stays)
            waitFor([&] { return (left = stillRunning(pids)).isEmpty(); }, 3000);
        killAll(pids);
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(left, stays ? pids : QList<int>());
    }

    // Ended by a signal from outside, the program first ends what its
    // listing and pre-scan runs started, then ends by that signal as it
    // would without them. One it was started to ignore, it goes on ignoring.
    void whatTheRunsStartEndsWhenASignalEndsTheProgram_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("toGroup");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("kill: SIGTERM") << int(SIGTERM) << false << false;
        QTest::newRow("Ctrl+C: SIGINT to the job") << int(SIGINT) << true << false;
        QTest::newRow("terminal closed: SIGHUP to the job") << int(SIGHUP) << true << false;
        QTest::newRow("Ctrl+C in a job started with SIGINT ignored") << int(SIGINT) << true << true;
    }
    void whatTheRunsStartEndsWhenASignalEndsTheProgram()
    {
        QFETCH(int, signal);
        QFETCH(bool, toGroup);
        QFETCH(bool, ignored);
        ProgramCopy copy;
        QVERIFY(copy.make());
        const QByteArray hangsInAChild
            = "sleep 60 & echo $! >> \"$dir/started.pids\"; echo $$ >> \"$dir/started.pids\"; "
              "wait";
        copy.writeListing(hangsInAChild, "exit 0", hangsInAChild);
        const QString pidFile = copy.file("started.pids");

        XServer x;
        QVERIFY(x.start());
        QStringList argv { copy.binary() };
        if (ignored)
            argv = QStringList { QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                QStringLiteral("trap '' INT; exec \"$0\""), copy.binary() };
        const pid_t pid = startAsJob(argv, programEnvironment(x, copy.Home.path()));
        QVERIFY(pid > 0);
        Window window = 0;
        const bool shown
            = waitFor([&] { return (window = x.find(programWindowTitle)) != 0; }, 15000);
        // The pre-scan and the listing, each with its child.
        const bool started = shown && waitFor([&] { return pidsIn(pidFile).size() >= 4; }, 10000);

        ::kill(toGroup ? -pid : pid, signal);
        if (ignored && started)
            x.askToClose(window);
        const int status = waitForEnd(pid, 5000);
        const QList<int> pids = pidsIn(pidFile);
        QList<int> left = stillRunning(pids);
        waitFor([&] { return (left = stillRunning(pids)).isEmpty(); }, 3000);
        killAll(pids);
        QVERIFY(shown);
        QVERIFY(started);
        QVERIFY2(status != -1, "the program did not end");
        if (ignored) {
            QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("wait status %1").arg(status)));
            QCOMPARE(WEXITSTATUS(status), 0);
        } else {
            QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("wait status %1").arg(status)));
            QCOMPARE(WTERMSIG(status), signal);
        }
        QCOMPARE(left, QList<int>());
    }

    // The program's own stand-in runs nmcli under a time-out of its own;
    // when the program ends the stand-in, a hung nmcli goes with it.
    void standInsNmcliEndsWithTheProgram()
    {
        ProgramCopy copy;
        QVERIFY(copy.make());
        QVERIFY(QFile::copy(QStringLiteral(WIFI_LISTING_BIN), copy.file("wifi-listing")));
        QTemporaryDir tools;
        const QString pidFile = tools.filePath(QStringLiteral("nmcli.pids"));
        writeScript(tools.filePath(QStringLiteral("nmcli")),
            "echo $$ >> \"$(dirname \"$0\")/nmcli.pids\"\nexec sleep 60\n");

        XServer x;
        QVERIFY(x.start());
        QProcessEnvironment env = programEnvironment(x, copy.Home.path());
        env.insert(QStringLiteral("WIFI_LISTING_BACKEND"), QStringLiteral("nmcli"));
        env.insert(QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + env.value("PATH"));
        QProcess program;
        // The probe would ask the hung nmcli too, and relaunch when it fails.
        const Window window = startProgramWindow(
            program, env, x, copy.binary(), { QStringLiteral("--relaunched") });
        QVERIFY(window != 0);
        QVERIFY(waitFor([&] { return !pidsIn(pidFile).isEmpty(); }, 5000));

        x.askToClose(window);
        const bool ended = program.waitForFinished(3000);
        const QList<int> pids = pidsIn(pidFile);
        QList<int> left;
        waitFor([&] { return (left = stillRunning(pids)).isEmpty(); }, 3000);
        killAll(pids);
        QVERIFY(ended);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(left, QList<int>());
    }
};

QTEST_GUILESS_MAIN(TestChildPrograms)
#include "tst_child_programs.moc"
