/*
 * Starts work on threads through a replaceable starter kept in an atomic, and lets such work call
 * back into the GUI thread and wait there for the result.
 */
#include "platform/tasks.h"

#include "core/never_destroyed.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>

namespace {

const QString& noThreadFormat
    = neverDestroyed(QStringLiteral("no thread could be started for the task: %1"));

std::atomic<TaskThreadStarter> taskThreadStarter { &startDetachedThread };

} // namespace

void startDetachedThread(std::function<void()> work)
{
    std::thread(std::move(work)).detach();
}

TaskThreadStarter setTaskThreadStarter(TaskThreadStarter starter)
{
    // Null stands for the default starter, so the stored pointer is never null and
    // startBackgroundTask can call it unchecked.
    return taskThreadStarter.exchange(starter != nullptr ? starter : &startDetachedThread);
}

Error startBackgroundTask(std::function<void()> work)
{
    // Tasks are started from event handlers, where an exception would end
    // the program; a task that cannot start is reported by its caller.
    try {
        // With the default starter only a failed start is caught here: what work itself throws is
        // thrown on its own thread.
        taskThreadStarter.load()(std::move(work));
    } catch (const std::system_error& e) {
        return Error::of(noThreadFormat.arg(QString::fromLocal8Bit(e.what())));
    } catch (const std::bad_alloc& e) {
        return Error::of(noThreadFormat.arg(QString::fromLocal8Bit(e.what())));
    }
    return Error::none();
}

void runOnGuiThread(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no GUI thread, so work is dropped without a sign to
    // the caller.
    if (app == nullptr)
        return;
    if (QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}
