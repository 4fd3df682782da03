#pragma once

// A fresh temporary folder per test that stands in for the user's
// configuration folder ("config") and home ("home"), so the files a test
// makes never reach the real ones and never leak into the next test; and the
// plain reads and writes such tests check those files with.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QtTest>

// Replaces dir with a new folder and points XDG_CONFIG_HOME and HOME into it.
// Neither subfolder is made: the code under test must make what it needs.
inline bool useFreshConfigHome(QScopedPointer<QTemporaryDir>& dir)
{
    dir.reset(new QTemporaryDir);
    if (!dir->isValid())
        return false;
    qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toUtf8());
    qputenv("HOME", dir->filePath(QStringLiteral("home")).toUtf8());
    return true;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Writes bytes as the whole file, making its folder first.
inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file the program keeps for the user: the owner reads and writes it,
// everyone else only reads it (0644), in a folder everyone may enter (0755).
inline void checkUserFilePermissions(const QFileInfo& file)
{
    QCOMPARE(file.permissions() & 0x0777,
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup
            | QFileDevice::ReadOther);
    QCOMPARE(QFileInfo(file.path()).permissions() & 0x0777,
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther);
}
