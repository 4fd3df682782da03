// Scan tasks that are still running when the process ends go on while the
// exit handlers run; nothing they read may be destroyed under them. The test
// leaves two scans blocked in the listing program and lets them go on only
// once every other static of the process has been destroyed.

#include "../support/thread_starters.h"

#include "app/refresh_loop.h"
#include "scan/command_scanner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Network mode waits until the test lets it go. Then the scan for
// "interface=fails" fails at once; the one for "interface=empty" finds
// nothing, so it looks again, with a pre-scan, and that second look fails.
const char fakeListing[] = R"(#!/bin/sh
d=$(dirname "$0")
case $# in
  4|5)
    echo "$5" >> "$d/blocked.log"
    while [ ! -e "$d/release" ]; do sleep 0.02; done
    if [ -e "$d/$5.second" ]; then echo "second look failed"; exit 3; fi
    : > "$d/$5.second"
    case "$5" in *fails) echo "no radio"; exit 3 ;; esac
    ;;
esac
exit 0
)";

// Destroyed after every other static of the process, because it is
// constructed before them; until then the scans stay blocked.
struct ReleaseAtExit {
    std::string Dir;

    ~ReleaseAtExit()
    {
        if (Dir.empty())
            return;
        const std::string release = Dir + "/release";
        ::close(::open(release.c_str(), O_WRONLY | O_CREAT, 0644));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (runningTasks() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
        if (runningTasks() > 0) {
            std::fprintf(stderr, "scan tasks still running 30 s after the exit handlers\n");
            std::fflush(stderr);
            ::_exit(1);
        }
    }
};

ReleaseAtExit releaseAtExit __attribute__((init_priority(101)));

int linesIn(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

} // namespace

class TestTasksAtExit : public QObject {
    Q_OBJECT

private slots:
    void scansGoOnWhileTheProcessEnds()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        dir.setAutoRemove(false);
        releaseAtExit.Dir = QFile::encodeName(dir.path()).toStdString();
        QFile script(dir.filePath(QStringLiteral("wifi-listing")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(fakeListing);
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));
        // Counted to the very end: the tasks that the scans start while the
        // process ends are counted too.
        setTaskThreadStarter(&startCountedThread);

        // The record is never destroyed: the tasks hold its address.
        static App& app = *new App;
        QElapsedTimer sinceFirstScan;
        sinceFirstScan.start();
        for (const char* name : { "fails", "empty" }) {
            app.Scanner = std::make_shared<CommandScanner>(QString::fromLatin1(name));
            startScan(app);
        }
        QTRY_COMPARE(linesIn(dir.filePath(QStringLiteral("blocked.log"))), 2);
        // The second look's pre-scan is due only 2 s after the first scan's.
        QTest::qWait(qMax(0, 2000 - int(sinceFirstScan.elapsed())));
        QTRY_COMPARE(runningTasks().load(), 2);
    }
};

QTEST_MAIN(TestTasksAtExit)
#include "tst_tasks_at_exit.moc"
