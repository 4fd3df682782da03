#include "store/unreadable_copy.h"

#include "platform/file_read.h"
#include "platform/line_logger.h"
#include "platform/write_target.h"
#include "store/file_write.h"

#include <QDir>
#include <QFile>

namespace {

// %1 is the file, %2 its copy.
const QString keptLogFormat = QStringLiteral(
    "%1 could not be read in full, so its text is kept in %2 before it is replaced");
// %1 is the copy, %2 why it cannot be written.
const QString notKeptFormat
    = QStringLiteral("it could not be read in full and cannot be kept as %1: %2");
// %1 is the last name a copy may have.
const QString namesTakenFormat
    = QStringLiteral("it could not be read in full and every name for a copy up to %1 is taken");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString copyName(const QString& path, int number)
{
    const QString first = path + unreadableCopySuffix;
    return number == 1 ? first : first + QLatin1Char('.') + QString::number(number);
}

} // namespace

Error keepUnreadableCopy(const QString& path, const QByteArray& bytes, const QString& failedFormat)
{
    // The copy is no easier to read for others than the file it keeps.
    const QFileDevice::Permissions original = QFile::permissions(path);
    const QFileDevice::Permissions permissions = original ? original : filePermissions;
    for (int number = 1; number <= maxUnreadableCopies; ++number) {
        const QString copy = copyName(path, number);
        const auto notKept = [&](const QString& reason) {
            return Error::of(failedFormat.arg(path, notKeptFormat.arg(shown(copy), reason)));
        };
        const WriteTarget target = checkWriteTarget(copy);
        if (!target.RefusedKind.isEmpty())
            return notKept(notRegularReason(target.RefusedKind));
        if (target.Exists) {
            const FileReadResult earlier = readRegularFile(copy);
            if (earlier.Err || earlier.Bytes != bytes)
                continue;
        } else {
            const WholeFileResult written = writeWholeFile(copy, bytes, permissions);
            if (written)
                return notKept(written.Failed == WholeFileResult::Refused
                        ? notRegularReason(written.Detail)
                        : written.Detail);
        }
        logLine(keptLogFormat.arg(shown(path), shown(copy)));
        return Error::none();
    }
    return Error::of(
        failedFormat.arg(path, namesTakenFormat.arg(shown(copyName(path, maxUnreadableCopies)))));
}
