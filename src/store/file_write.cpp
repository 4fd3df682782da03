/*
 * Creates folders and replaces files whole. The byte-array form of writeWholeFile wraps its bytes
 * in a body for the general form, and writeFileAtomically turns that result into one error text.
 * Up to the commit everything goes into QSaveFile's temporary file, so an early return leaves the
 * old file as it was.
 */
#include "store/file_write.h"

#include "platform/write_target.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

const QString folderFailedFormat = QStringLiteral("cannot create the folder %1");

} // namespace

Error createFolder(const QString& folder)
{
    QStringList missing;
    QString dir = QDir::cleanPath(folder);
    while (!QFileInfo(dir).exists()) {
        // Prepending puts the outermost folder first, as mkdir makes one level at a time: for
        // /a/b/c with only /a present the list is /a/b, /a/b/c.
        missing.prepend(dir);
        const QString parent = QFileInfo(dir).path();
        // A root is its own parent; without this a root that does not exist would loop forever.
        if (parent == dir)
            break;
        dir = parent;
    }
    for (const QString& path : missing) {
        // mkdir also fails when another process has just made the folder, which is as good as
        // making it here.
        if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
            return Error::of(folderFailedFormat.arg(QDir::toNativeSeparators(path)));
        // mkdir is subject to the umask, so the permissions are set afterwards.
        QFile::setPermissions(path, folderPermissions);
    }
    // Catches a file lying at the path: it exists, so nothing was missing and the loop above did
    // nothing.
    if (!QFileInfo(folder).isDir())
        return Error::of(folderFailedFormat.arg(QDir::toNativeSeparators(folder)));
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
