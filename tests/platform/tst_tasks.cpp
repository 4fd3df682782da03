/*
 * Checks that startBackgroundTask runs work on another thread or reports that none could be
 * started, and that runOnGuiThread runs work on the application's thread and returns only
 * afterwards. The executable has two roles: main runs the tests, or acts as the child process that
 * one of them starts.
 */
#include "../support/thread_starters.h"
#include "platform/tasks.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Run as a child: a task blocked for an hour must not hold up the end of
// the process.
const QString blockedTaskSwitch = QStringLiteral("--blocked-task-child");

int runBlockedTaskChild(QCoreApplication& application)
{
    startBackgroundTask([] { std::this_thread::sleep_for(std::chrono::hours(1)); });
    // quit has no effect before the event loop runs, so a timer calls it from inside the loop.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}

} // namespace

class TestTasks : public QObject {
    Q_OBJECT
private slots:
    // A blocking queued call to one's own thread would never run.
    void onTheGuiThreadTheWorkRunsDirectly()
    {
        bool ran = false;
        runOnGuiThread([&ran] { ran = true; });
        QVERIFY(ran);
    }

    void fromATaskTheWorkRunsOnTheGuiThreadBeforeTheCallReturns()
    {
        QThread* ranOn = nullptr;
        std::atomic<bool> finishedBeforeReturn { false };
        std::atomic<bool> done { false };
        std::thread::id taskThread;
        startBackgroundTask([&] {
            taskThread = std::this_thread::get_id();
            bool finished = false;
            runOnGuiThread([&] {
                // Gives a call that does not wait the time to return while finished is still
                // false.
                QThread::msleep(50);
                ranOn = QThread::currentThread();
                finished = true;
            });
            finishedBeforeReturn = finished;
            // Stored last: ranOn and taskThread are not atomic, and may be read once done is seen
            // to be true.
            done = true;
        });
        // Processes events while it waits, which lets the work handed to this thread run. A plain
        // blocking wait here would leave both threads stuck.
        QTRY_VERIFY(done.load());
        QCOMPARE(ranOn, QCoreApplication::instance()->thread());
        QVERIFY(taskThread != std::this_thread::get_id());
        QVERIFY(finishedBeforeReturn.load());
    }

    void aTaskThatGetsNoThreadIsAnErrorAndDoesNotRun()
    {
        ThreadStarterScope noThreads(&failToStartThread);
        bool ran = false;
        const Error err = startBackgroundTask([&ran] { ran = true; });
        QCOMPARE(err.Message,
            QStringLiteral(
                "no thread could be started for the task: Resource temporarily unavailable"));
        QVERIFY(!ran);
    }

    void theDefaultStarterIsBackAfterAReplacement()
    {
        {
            ThreadStarterScope noThreads(&failToStartThread);
        }
        std::atomic<bool> ran { false };
        QCOMPARE(startBackgroundTask([&ran] { ran = true; }).Message, QString());
        QTRY_VERIFY(ran.load());
    }

    void theProcessEndsWithoutWaitingForItsTasks()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { blockedTaskSwitch });
        // The child's task sleeps for an hour, so a process that waited for it would run past
        // these 20 seconds.
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Comes before qExec, which would take the switch for one of its own options.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == blockedTaskSwitch)
        return runBlockedTaskChild(application);
    TestTasks test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tasks.moc"
