#include "platform/file_read.h"

#include "platform/write_target.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include "platform/posix_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString cannotOpenFormat = QStringLiteral("cannot open %1: %2");
const QString tooLargeFormat = QStringLiteral("%1 is larger than %2 bytes");
const QString cannotReadFormat = QStringLiteral("cannot read %1: %2");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

FileReadResult failure(const QString& format, const QString& path, const QString& detail)
{
    FileReadResult result;
    result.Err = Error::of(format.arg(shown(path), detail));
    return result;
}

FileReadResult refusal(const QString& path, const QString& kind)
{
    FileReadResult result;
    result.Err = Error::of(notRegularFileText(path, kind));
    return result;
}

} // namespace

#ifdef Q_OS_WIN

FileReadResult readRegularFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        FileReadResult result;
        result.Missing = true;
        return result;
    }
    if (!info.isFile())
        return refusal(
            path, info.isDir() ? QStringLiteral("a folder") : QStringLiteral("a special file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(cannotOpenFormat, path, file.errorString());
    if (file.size() > maxReadFileBytes)
        return failure(tooLargeFormat, path, QString::number(maxReadFileBytes));
    FileReadResult result;
    result.Bytes = file.read(maxReadFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(cannotReadFormat, path, file.errorString());
    if (result.Bytes.size() > maxReadFileBytes)
        return failure(tooLargeFormat, path, QString::number(maxReadFileBytes));
    return result;
}

#else

namespace {

const QString danglingLinkText = QStringLiteral("it is a link to a file that does not exist");

FileReadResult missingFile()
{
    FileReadResult result;
    result.Missing = true;
    return result;
}

// Why the path cannot be opened, when nothing at all is found there: only
// then is the file missing. A folder on the way that cannot be searched, or
// a file where a folder should be, is an error instead.
FileReadResult whenNotFound(const QString& path, const QByteArray& native, int code)
{
    if (code != ENOENT)
        return failure(cannotOpenFormat, path, errnoText(code));
    struct stat link { };
    if (::lstat(native.constData(), &link) == 0)
        return failure(cannotOpenFormat, path, danglingLinkText);
    return missingFile();
}

FileReadResult refusedKind(const QString& path, const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return refusal(path, fileKindText(status.st_mode));
    if (status.st_size > maxReadFileBytes)
        return failure(tooLargeFormat, path, QString::number(maxReadFileBytes));
    return {};
}

} // namespace

FileReadResult readRegularFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening: opening a device can have effects of its own.
    struct stat status { };
    if (::stat(native.constData(), &status) != 0)
        return whenNotFound(path, native, errno);
    FileReadResult refused = refusedKind(path, status);
    if (refused.Err)
        return refused;

    Descriptor file;
    // Non-blocking, so a FIFO put in the file's place since the look above
    // does not wait for a writer; the second look below refuses it.
    file.fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0)
        return whenNotFound(path, native, errno);
    if (::fstat(file.fd, &status) != 0)
        return failure(cannotReadFormat, path, errnoText(errno));
    refused = refusedKind(path, status);
    if (refused.Err)
        return refused;

    // Read up to one byte past the limit: a file that grew after the check
    // is refused, not cut.
    FileReadResult result;
    result.Bytes.resize(static_cast<int>(status.st_size) + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == result.Bytes.size()) {
            if (filled > maxReadFileBytes)
                break;
            result.Bytes.resize(static_cast<int>(
                std::min<qint64>(maxReadFileBytes + 1, 2 * result.Bytes.size() + 4096)));
        }
        const ssize_t got = ::read(file.fd, result.Bytes.data() + filled,
            static_cast<size_t>(result.Bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failure(cannotReadFormat, path, errnoText(errno));
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxReadFileBytes)
        return failure(tooLargeFormat, path, QString::number(maxReadFileBytes));
    result.Bytes.resize(static_cast<int>(filled));
    return result;
}

#endif
