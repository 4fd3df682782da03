/*
 * Opens a path for writing only when it holds a regular file or nothing yet. The outcome is an
 * open File, a RefusedKind that names what stands at the path, or a Reason with the system's error
 * text. On POSIX the path is looked at before the open and the descriptor again after it, because
 * the path can change in between; checkWriteTarget makes a single look and opens nothing.
 */
#include "platform/write_target.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include "platform/posix_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString notRegularFormat = QStringLiteral("%1 is not a regular file but %2");
const QString notRegularReasonFormat = QStringLiteral("it is not a regular file but %1");

} // namespace

QString notRegularFileText(const QString& path, const QString& kind)
{
    return notRegularFormat.arg(QDir::toNativeSeparators(path), kind);
}

QString notRegularReason(const QString& kind)
{
    return notRegularReasonFormat.arg(kind);
}

#ifdef Q_OS_WIN

namespace {

// Empty means that nothing stands against writing: the path is free or holds a regular file.
QString refusedKindOf(const QFileInfo& info)
{
    if (!info.exists() || info.isFile())
        return QString();
    return info.isDir() ? QStringLiteral("a folder") : QStringLiteral("a special file");
}

} // namespace

WriteTarget checkWriteTarget(const QString& path)
{
    const QFileInfo info(path);
    return { info.isFile(), refusedKindOf(info) };
}

OpenedForWriting openForWriting(
    const QString& path, QIODevice::OpenMode mode, QFileDevice::Permissions createPermissions)
{
    OpenedForWriting result;
    const QFileInfo info(path);
    result.RefusedKind = refusedKindOf(info);
    if (!result.RefusedKind.isEmpty())
        return result;
    // Taken from the look before the open, since the open itself creates a missing file.
    result.Created = !info.exists();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(mode)) {
        result.Reason = file->errorString();
        return result;
    }
    // An existing file keeps the permissions it has.
    if (result.Created)
        file->setPermissions(createPermissions);
    result.File = std::move(file);
    return result;
}

#else

// A regular file would fall through to "a special file", so callers test S_ISREG first.
QString fileKindText(unsigned int mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

namespace {

// Adds up the bits of the flags that are set: ReadOwner, WriteOwner and ReadGroup give 0400 + 0200
// + 0040 = 0640. The open call uses the mode only for a file it creates, and the process's umask
// still takes bits away.
mode_t modeOf(QFileDevice::Permissions permissions)
{
    static constexpr struct {
        QFileDevice::Permission Qt;
        mode_t Bit;
    } bits[] = {
        { QFileDevice::ReadOwner, S_IRUSR },
        { QFileDevice::WriteOwner, S_IWUSR },
        { QFileDevice::ExeOwner, S_IXUSR },
        { QFileDevice::ReadGroup, S_IRGRP },
        { QFileDevice::WriteGroup, S_IWGRP },
        { QFileDevice::ExeGroup, S_IXGRP },
        { QFileDevice::ReadOther, S_IROTH },
        { QFileDevice::WriteOther, S_IWOTH },
        { QFileDevice::ExeOther, S_IXOTH },
    };
    mode_t mode = 0;
    for (const auto& bit : bits)
        if (permissions.testFlag(bit.Qt))
            mode |= bit.Bit;
    return mode;
}

} // namespace

WriteTarget checkWriteTarget(const QString& path)
{
    struct stat status { };
    // stat follows links, so a link is judged by its target. Any failure, not only a missing file,
    // gives the default result.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    if (!S_ISREG(status.st_mode))
        return { false, fileKindText(status.st_mode) };
    return { true, QString() };
}

OpenedForWriting openForWriting(
    const QString& path, QIODevice::OpenMode mode, QFileDevice::Permissions createPermissions)
{
    OpenedForWriting result;
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening: opening a device can have effects of its own.
    struct stat status { };
    const bool existed = ::stat(native.constData(), &status) == 0;
    if (existed && !S_ISREG(status.st_mode)) {
        result.RefusedKind = fileKindText(status.st_mode);
        return result;
    }

    // O_NONBLOCK lets a write-only open of a pipe without a reader fail with ENXIO instead of
    // waiting, O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps
    // the descriptor out of programs this one executes.
    int flags = O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // ReadWrite contains the ReadOnly bit, so it gives O_RDWR, while WriteOnly gives O_WRONLY.
    flags |= mode.testFlag(QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    if (mode.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    // Closes the descriptor on every failed return below, until release gives it up.
    Descriptor file;
    file.fd = ::open(native.constData(), flags, modeOf(createPermissions));
    if (file.fd < 0) {
        // Saved at once, as the stat below can overwrite errno and Reason has to tell why the open
        // failed.
        const int code = errno;
        // A pipe without a reader, or a socket, put there since the look
        // above: the second look tells which.
        if (code == ENXIO && ::stat(native.constData(), &status) == 0 && !S_ISREG(status.st_mode))
            result.RefusedKind = fileKindText(status.st_mode);
        else
            result.Reason = errnoText(code);
        return result;
    }
    // Asks the descriptor, not the path, so the answer holds for the very file that will be
    // written.
    if (::fstat(file.fd, &status) != 0) {
        result.Reason = errnoText(errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.RefusedKind = fileKindText(status.st_mode);
        return result;
    }
    // Truncated only now that it is known to be a regular file; and the
    // writes may block again, as writes to a regular file do.
    if ((mode.testFlag(QIODevice::Truncate) && ::ftruncate(file.fd, 0) != 0)
        || ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        result.Reason = errnoText(errno);
        return result;
    }

    auto opened = std::make_unique<QFile>(path);
    // Truncate is masked out because ftruncate has already done it; AutoCloseHandle makes the
    // QFile close the descriptor.
    if (!opened->open(file.fd, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        result.Reason = opened->errorString();
        return result;
    }
    // Without this the descriptor would be closed on return, under the QFile that now owns it.
    file.release();
    result.Created = !existed;
    result.File = std::move(opened);
    return result;
}

#endif
