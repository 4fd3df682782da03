#pragma once

// Things that may lie where the program wants to write a file, and the tools
// to show that it neither waits for them nor changes them: pipes, private
// device nodes, sockets, folders and links to any of these; a reader that
// comes to a pipe only when a writer has waited too long; and a file-size
// limit that makes every write past it fail.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// Makes a thing of the given kind at path: "pipe", "device" (a private
// node of the zero device, never a real one of the system), "socket",
// "folder", or "link to a pipe" and so on, whose target lies in targetDir.
// Returns an empty text, or why it could not be made here.
inline QString makeSpecialFile(const QString& kind, const QString& path, const QString& targetDir)
{
    const QByteArray native = QFile::encodeName(path);
    static const QString linkPrefix = QStringLiteral("link to a ");
    if (kind.startsWith(linkPrefix)) {
        const QString target
            = targetDir + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".target");
        QDir().mkpath(targetDir);
        const QString made = makeSpecialFile(kind.mid(linkPrefix.size()), target, targetDir);
        if (!made.isEmpty())
            return made;
        return QFile::link(target, path) ? QString() : QStringLiteral("cannot make a link");
    }
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(native.constData(), 0644) == 0 ? QString() : QStringLiteral("no mkfifo");
    if (kind == QLatin1String("device"))
        return ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0
            ? QString()
            : QStringLiteral("not allowed to make a device node here");
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path) ? QString() : QStringLiteral("cannot make a folder");
    if (kind == QLatin1String("socket")) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (native.size() >= int(sizeof(address.sun_path)))
            return QStringLiteral("path too long for a socket");
        std::copy(native.begin(), native.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound
            = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound ? QString() : QStringLiteral("cannot bind a socket");
    }
    return QStringLiteral("unknown kind ") + kind;
}

// What lies at path, link and target alike, so a test can see that nothing
// there was replaced, removed or grown.
inline QString shapeOf(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status { };
    if (::lstat(native.constData(), &status) != 0)
        return QStringLiteral("nothing");
    QString shape;
    if (S_ISLNK(status.st_mode)) {
        shape = QStringLiteral("link to ") + QFileInfo(path).symLinkTarget() + QStringLiteral(": ");
        if (::stat(native.constData(), &status) != 0)
            return shape + QStringLiteral("nothing");
    }
    if (S_ISFIFO(status.st_mode))
        return shape + QStringLiteral("pipe");
    if (S_ISCHR(status.st_mode))
        return shape
            + QStringLiteral("device %1:%2").arg(major(status.st_rdev)).arg(minor(status.st_rdev));
    if (S_ISSOCK(status.st_mode))
        return shape + QStringLiteral("socket");
    if (S_ISDIR(status.st_mode))
        return shape + QStringLiteral("folder of %1").arg(QDir(path).count());
    return shape
        + QStringLiteral("file of %1 bytes, inode %2").arg(status.st_size).arg(status.st_ino);
}

// Everything in a folder, hidden and special entries too.
inline QStringList entriesIn(const QString& dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Reads a pipe while it lives. With readNow the pipe has a reader from the
// start; otherwise one comes only when a writer has waited for one longer
// than the grace time, so code that waits is released and the test can say
// that it waited. What reaches the pipe is kept.
class PipeReader {
public:
    PipeReader(const QString& path, bool readNow)
        : native_(QFile::encodeName(path))
    {
        if (readNow)
            fd_ = ::open(native_.constData(), O_RDONLY | O_NONBLOCK);
        thread_ = std::thread([this] { run(); });
    }
    ~PipeReader() { stop(); }

    // Stops reading; true when a writer had to be released.
    bool released()
    {
        stop();
        return released_;
    }
    QByteArray received()
    {
        stop();
        return received_;
    }

private:
    static constexpr std::chrono::seconds graceTime { 5 };

    void run()
    {
        if (fd_ < 0) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!wake_.wait_for(lock, graceTime, [this] { return stopping_.load(); })) {
                released_ = true;
                fd_ = ::open(native_.constData(), O_RDONLY | O_NONBLOCK);
            }
        }
        while (fd_ >= 0 && !stopping_) {
            pollfd wait { fd_, POLLIN, 0 };
            if (::poll(&wait, 1, 20) > 0)
                drain();
        }
    }
    void drain()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got <= 0)
                return;
            received_.append(chunk, int(got));
        }
    }
    void stop()
    {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (fd_ >= 0) {
            drain();
            ::close(fd_);
            fd_ = -1;
        }
    }

    QByteArray native_;
    int fd_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_ { false };
    bool released_ = false;
    QByteArray received_;
};

// A reader for the pipe that a row of kind made at path, or none when the
// row made something else.
inline std::unique_ptr<PipeReader> readerOfPipe(
    const QString& kind, const QString& path, bool readNow)
{
    if (!kind.endsWith(QLatin1String("pipe")))
        return nullptr;
    return std::make_unique<PipeReader>(QFileInfo(path).canonicalFilePath(), readNow);
}

// While it lives, no regular file that this process writes may grow past the
// given size: a write beyond it fails with "File too large", as a write to
// a full disk fails, in whatever file the program writes to.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_ {};
    void (*previousHandler_)(int) = nullptr;
};

// Things of one kind at every name an export may choose, with readers for
// the pipes among them and the shape of each, to be compared afterwards.
struct SpecialFilesAtNames {
    QStringList Paths;
    QStringList Shapes;
    std::vector<std::unique_ptr<PipeReader>> Pipes;
    // Why they could not all be made here; empty when they were.
    QString Problem;

    QStringList shapesNow() const
    {
        QStringList shapes;
        for (const QString& path : Paths)
            shapes << shapeOf(path);
        return shapes;
    }
    // Whether a pipe was waited for or written into.
    QString pipeProblem() const
    {
        for (const auto& pipe : Pipes) {
            if (!pipe)
                continue;
            if (pipe->released())
                return QStringLiteral("the export waited for a reader of the pipe");
            if (!pipe->received().isEmpty())
                return QStringLiteral("the export wrote into the pipe");
        }
        return QString();
    }
};

// kind is a kind of makeSpecialFile, or "link to /dev/full".
inline SpecialFilesAtNames makeSpecialFilesAt(
    const QDir& dir, const QStringList& names, const QString& kind, bool readerPresent)
{
    SpecialFilesAtNames made;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (kind == QLatin1String("link to /dev/full")) {
            if (!QFile::link(QStringLiteral("/dev/full"), path))
                made.Problem = QStringLiteral("cannot make a link");
        } else {
            made.Problem = makeSpecialFile(kind, path, dir.filePath(QStringLiteral("targets")));
        }
        if (!made.Problem.isEmpty())
            return made;
        made.Paths << path;
        made.Shapes << shapeOf(path);
        made.Pipes.push_back(readerOfPipe(kind, path, readerPresent));
    }
    return made;
}
