#include "store/file_write.h"

#include "platform/make_folder.h"
#include "platform/write_target.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// %1 is the folder, %2 why it cannot be made.
const QString folderFailedFormat = QStringLiteral("cannot create the folder %1: %2");

Error folderFailed(const QString& path, const QString& reason)
{
    return Error::of(folderFailedFormat.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

Error createFolder(const QString& folder)
{
    // Each name on the way that is not a folder yet is made one, so what
    // stands in a parent's place is reported at its own name, not as the
    // "Not a directory" of the folder below it.
    QStringList missing;
    QString dir = QDir::cleanPath(folder);
    while (!QFileInfo(dir).isDir()) {
        missing.prepend(dir);
        const QString parent = QFileInfo(dir).path();
        if (parent == dir)
            break;
        dir = parent;
    }
    for (const QString& path : missing) {
        const QString reason = makeFolder(path);
        if (!reason.isEmpty())
            return folderFailed(path, reason);
        QFile::setPermissions(path, folderPermissions);
    }
    return Error::none();
}

WholeFileResult writeWholeFile(const QString& path, const WholeFileBody& body,
    std::optional<QFileDevice::Permissions> newFilePermissions)
{
    const WriteTarget target = checkWriteTarget(path);
    if (!target.RefusedKind.isEmpty())
        return { WholeFileResult::Refused, target.RefusedKind };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return { WholeFileResult::Create, file.errorString() };
    // For an existing file QSaveFile takes over the old permissions by itself.
    if (!target.Exists && newFilePermissions)
        file.setPermissions(*newFilePermissions);
    const QString written = body(file);
    if (!written.isEmpty())
        return { WholeFileResult::Write, written };
    // The rename would replace whatever came to the name meanwhile.
    const WriteTarget now = checkWriteTarget(path);
    if (!now.RefusedKind.isEmpty())
        return { WholeFileResult::Refused, now.RefusedKind };
    if (!file.commit())
        return { WholeFileResult::Write, file.errorString() };
    return {};
}

WholeFileResult writeWholeFile(const QString& path, const QByteArray& bytes,
    std::optional<QFileDevice::Permissions> newFilePermissions)
{
    return writeWholeFile(
        path,
        [&bytes](QIODevice& file) {
            // A file that takes only part of the bytes (its disk just filled
            // up) says why when it is offered the rest.
            for (qint64 done = 0; done < bytes.size();) {
                const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
                // Zero counts as a failure too, as done would not advance and the loop would not
                // end.
                if (written <= 0)
                    return file.errorString();
                done += written;
            }
            return QString();
        },
        newFilePermissions);
}

Error writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& failedFormat)
{
    const WholeFileResult result = writeWholeFile(path, bytes, filePermissions);
    // The result converts to true on failure, so this is the success case.
    if (!result)
        return Error::none();
    const QString reason = result.Failed == WholeFileResult::Refused
        ? notRegularReason(result.Detail)
        : result.Detail;
    return Error::of(failedFormat.arg(path, reason));
}
