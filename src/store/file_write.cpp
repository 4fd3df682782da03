#include "store/file_write.h"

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
        missing.prepend(dir);
        const QString parent = QFileInfo(dir).path();
        if (parent == dir)
            break;
        dir = parent;
    }
    for (const QString& path : missing) {
        if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
            return Error::of(folderFailedFormat.arg(QDir::toNativeSeparators(path)));
        QFile::setPermissions(path, folderPermissions);
    }
    if (!QFileInfo(folder).isDir())
        return Error::of(folderFailedFormat.arg(QDir::toNativeSeparators(folder)));
    return Error::none();
}

Error writeFileAtomically(const QString& path, const QByteArray& bytes, const QString& failedFormat)
{
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error::of(failedFormat.arg(path, file.errorString()));
    // An existing file keeps its permissions; a new one gets ours.
    if (!existed)
        file.setPermissions(filePermissions);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Error::of(failedFormat.arg(path, file.errorString()));
    return Error::none();
}
