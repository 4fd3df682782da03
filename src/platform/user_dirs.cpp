/*
 * Finds the user's directories from environment variables and builds paths in them. A variable
 * that gives no value becomes an error, which the callers wrap or pass on, so a path counts only
 * when Err is clear.
 */
#include "platform/user_dirs.h"

#include "core/texts.h"

#include <QDir>
#include <QtGlobal>

namespace {

PathResult fromVariable(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // A variable set to an empty string is treated like an unset one.
    if (value.isEmpty())
        return { QString(),
            Error::of(QStringLiteral("the environment variable %1 is not set")
                          .arg(QString::fromLatin1(name))) };
    return { value, Error::none() };
}

} // namespace

PathResult userConfigDir()
{
#ifdef Q_OS_WIN
    return fromVariable("APPDATA");
#else
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is ignored, not refused: it would depend on the current directory, so HOME
    // decides instead.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return { xdg, Error::none() };
    PathResult home = fromVariable("HOME");
    if (home.Err)
        return { QString(),
            Error::of(QStringLiteral("cannot determine the configuration directory: %1")
                          .arg(home.Err.Message)) };
    return { home.Path + QStringLiteral("/.config"), Error::none() };
#endif
}

PathResult userHomeDir()
{
#ifdef Q_OS_WIN
    PathResult home = fromVariable("USERPROFILE");
#else
    PathResult home = fromVariable("HOME");
#endif
    if (home.Err)
        return { QString(),
            Error::of(
                QStringLiteral("cannot determine the home directory: %1").arg(home.Err.Message)) };
    return home;
}

PathResult programConfigFile(const QString& fileName)
{
    const PathResult config = userConfigDir();
    if (config.Err)
        return config;
    return { QDir::toNativeSeparators(
                 config.Path + QLatin1Char('/') + programName + QLatin1Char('/') + fileName),
        Error::none() };
}

QString pathInFolder(const QString& folder, const QString& name)
{
    QString dir = QDir::fromNativeSeparators(folder);
    // "/home/user//" is cut to "/home/user" and gets one separator back below. The size check
    // keeps the root "/" whole, so "/" and "a" give "/a".
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return QDir::toNativeSeparators(dir + name);
}
