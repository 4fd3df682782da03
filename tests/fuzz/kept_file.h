#pragma once

// What the YAML fuzz targets share: a configuration folder of the process's
// own holding a file that a save too large to be read back must leave as it
// is.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// How the error of a save too large to be read back ends.
inline const QString tooLargeEnding = QStringLiteral("bytes that are read back");

inline QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Points the configuration folder at a temporary one and writes kept at the
// path that pathOf gives there. pathOf is called only after the folder is
// set. Traps when that cannot be done.
template <typename PathOf> void prepareKeptFile(const QByteArray& kept, PathOf pathOf)
{
    // Saves go into it while the process lives; it goes with the process.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString path = pathOf();
    QFile file(path);
    if (!config.isValid() || !QDir().mkpath(QFileInfo(path).path())
        || !file.open(QIODevice::WriteOnly) || file.write(kept) != kept.size())
        __builtin_trap();
}
