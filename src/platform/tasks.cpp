#include "platform/tasks.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <thread>

void startBackgroundTask(std::function<void()> work)
{
    std::thread(std::move(work)).detach();
}

void runOnGuiThread(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    if (QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}
