/*
 * Creates one folder and reports a failure as a short text, where an empty text means success.
 * Both platform variants try to create first and inspect the path only after that failed, so a
 * folder that is already there counts as success.
 */
#include "platform/make_folder.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#else
#include "platform/posix_descriptor.h"
#include "platform/write_target.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#endif

namespace {

const QString inTheWayFormat = QStringLiteral("it is not a folder but %1");
const QString aFileText = QStringLiteral("a file");
const QString danglingLinkText = QStringLiteral("it is a link to a folder that does not exist");

} // namespace

#ifdef Q_OS_WIN

namespace {

const QString aSpecialFileText = QStringLiteral("a special file");
const QString refusedText = QStringLiteral("the system refused");

} // namespace

QString makeFolder(const QString& path)
{
    if (QDir().mkdir(path) || QFileInfo(path).isDir())
        return QString();
    const QFileInfo info(path);
    // isSymLink looks at the link itself while exists follows it, so the two together single out a
    // link whose target is gone.
    if (info.isSymLink() && !info.exists())
        return danglingLinkText;
    if (info.exists())
        return inTheWayFormat.arg(info.isFile() ? aFileText : aSpecialFileText);
    return refusedText;
}

#else

namespace {

// Less the umask; the caller gives the folder its permissions.
constexpr mode_t newFolderMode = 0755;

// What stands at a name that mkdir found taken.
QString whatIsInTheWay(const QByteArray& native)
{
    struct stat status { };
    // stat follows links, so a link to a folder passes as a folder. ENOENT for a name that mkdir
    // just found taken is read as a dangling link.
    if (::stat(native.constData(), &status) != 0) {
        const int code = errno;
        return code == ENOENT ? danglingLinkText : errnoText(code);
    }
    if (S_ISDIR(status.st_mode))
        return QString();
    return inTheWayFormat.arg(S_ISREG(status.st_mode) ? aFileText : fileKindText(status.st_mode));
}

} // namespace

QString makeFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), newFolderMode) == 0)
        return QString();
    // Saved at once, before another call can overwrite errno.
    const int code = errno;
    if (code == EEXIST)
        return whatIsInTheWay(native);
    return errnoText(code);
}

#endif
