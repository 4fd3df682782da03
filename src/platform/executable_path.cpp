#include "platform/executable_path.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString unknownPathMessage = QStringLiteral("the program's own executable path is unknown");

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
    const QString path = QCoreApplication::instance() != nullptr
        ? QCoreApplication::applicationFilePath()
        : pathWithoutApplicationObject();
    if (path.isEmpty())
        return { QString(), Error::of(unknownPathMessage) };
    return { path, Error::none() };
}
