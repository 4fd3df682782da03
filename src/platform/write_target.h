#pragma once

#include <QFile>
#include <QString>
#include <memory>

// The program writes only into regular files, or creates them new. A pipe,
// a device, a socket or a folder at the name, or behind a link there, is
// refused and left as it is, and finding that out never waits: a pipe
// without a reader would otherwise hold the GUI thread for good.

struct WriteTarget {
    // A regular file is there, possibly behind a link.
    bool Exists = false;
    // Not empty when something else is there: what it is ("a pipe").
    QString RefusedKind;
};

// Looks at what lies at path without opening it, so a device there sees
// no open of its own. Anything that cannot be looked at (nothing there, a
// folder on the way missing) is left to the write, which reports it.
WriteTarget checkWriteTarget(const QString& path);

struct OpenedForWriting {
    // Open with the mode asked for; null on failure.
    std::unique_ptr<QFile> File;
    // Nothing was at the path before.
    bool Created = false;
    // Not empty when the path holds something that is not a regular file.
    QString RefusedKind;
    // Why the file could not be opened otherwise: the system's text.
    QString Reason;
};

// Opens path for writing (mode: WriteOnly or ReadWrite, with Append,
// Truncate and Unbuffered as wished), creating a regular file with
// createPermissions, less the umask, when nothing is there. The file is
// opened without blocking and its type checked on the descriptor got, so
// a pipe put there in the meantime is refused too.
OpenedForWriting openForWriting(
    const QString& path, QIODevice::OpenMode mode, QFileDevice::Permissions createPermissions);

// "path is not a regular file but a pipe", as the read of a file says it.
QString notRegularFileText(const QString& path, const QString& kind);
// The same as the reason of a message that names the path already.
QString notRegularReason(const QString& kind);

#ifndef Q_OS_WIN
// What a file of the given st_mode is, in the words of the messages above.
QString fileKindText(unsigned int mode);
#endif
