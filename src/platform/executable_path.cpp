/*
 * Takes the path from Qt when an application object exists, else from Linux's /proc/self/exe link,
 * and turns an empty path into an error.
 */
#include "platform/executable_path.h"

#include "core/never_destroyed.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Read by the first scan task, which locates the listing program.
const QString& unknownPathMessage
    = neverDestroyed(QStringLiteral("the program's own executable path is unknown"));

QString pathWithoutApplicationObject()
{
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
    return QString();
#endif
}

} // namespace

PathResult ownExecutablePath()
{
    // Qt's applicationFilePath needs an application object; without one it only warns and returns
    // an empty string.
    const QString path = QCoreApplication::instance() != nullptr
        ? QCoreApplication::applicationFilePath()
        : pathWithoutApplicationObject();
    if (path.isEmpty())
        return { QString(), Error::of(unknownPathMessage) };
    return { path, Error::none() };
}
