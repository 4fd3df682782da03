/*
 * Checks readRegularFile against real files, links, a pipe, folders and a device. Each row names a
 * kind; arrange makes that object in a temporary folder and returns the path to read, and the test
 * then compares the parts of the result: the bytes, the missing flag and the error message. The
 * kind doubles as the file name in the one folder that the rows share, so rows that make different
 * things need different kinds.
 */
#include "platform/file_read.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 1048576, the number that the refusal in refuses_data spells out. A file of exactly this size is
// still read.
constexpr int mebibyte = 1024 * 1024;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Repeats a to z. As 4096 is 157 * 26 + 14, a lost or repeated block of 4096 bytes shifts the
// letters after it by 14 and shows in a comparison.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// Goes by the effective user id, the one that file permissions are checked against.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

class TestFileRead : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;

    // Makes what the row names at a path in the test's folder and returns
    // the path to read.
    QString arrange(const QString& kind)
    {
        const QString path = Dir.filePath(kind);
        if (kind == "small file")
            writeFile(path, "interface: wlan0\n");
        else if (kind == "empty file")
            writeFile(path, QByteArray());
        else if (kind == "exactly 1 MiB")
            writeFile(path, pattern(mebibyte));
        else if (kind == "1 MiB and one byte")
            writeFile(path, pattern(mebibyte + 1));
        else if (kind == "link to a file") {
            // The target is a file beside the link, so the seven bytes that are read can only have
            // come through the link.
            writeFile(path + ".target", "linked\n");
            QFile::link(path + ".target", path);
        } else if (kind == "link to nothing")
            QFile::link(path + ".gone", path);
        else if (kind == "fifo")
            ::mkfifo(QFile::encodeName(path).constData(), 0644);
        else if (kind == "folder")
            QDir().mkpath(path);
        else if (kind == "device")
            return QStringLiteral("/dev/zero");
        else if (kind == "missing folder on the way")
            return path + "/settings.yaml";
        else if (kind == "regular file on the way") {
            // A file stands where the path needs a folder, so the open fails with "Not a
            // directory". That is an error, unlike the folder that does not exist in the branch
            // above.
            writeFile(path, "a file, not a folder");
            return path + "/settings.yaml";
        } else if (kind == "unreadable file") {
            // An empty permission set takes the read right from the owner too, so it comes after
            // the write.
            writeFile(path, "secret");
            QFile::setPermissions(path, QFileDevice::Permissions());
        } else if (kind == "folder that cannot be searched") {
            // The file is put in first, since nothing can be created in the folder once it is
            // locked. Reading and writing stay allowed; what goes is the execute right, which on a
            // folder is the right to pass through it.
            QDir().mkpath(path);
            writeFile(path + "/settings.yaml", "hidden");
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return path + "/settings.yaml";
        }
        // A kind that no branch knows, such as "nothing here", makes nothing, so its path leads
        // nowhere.
        return path;
    }

private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("small file") << "small file" << 17 << QByteArray("interface: wlan0\n");
        QTest::newRow("empty file") << "empty file" << 0 << QByteArray();
        QTest::newRow("exactly 1 MiB") << "exactly 1 MiB" << mebibyte << QByteArray("abcdefgh");
        QTest::newRow("link to a file") << "link to a file" << 7 << QByteArray("linked\n");
    }
    void reads()
    {
        QFETCH(QString, kind);
        QFETCH(int, size);
        QFETCH(QByteArray, start);
        const FileReadResult read = readRegularFile(arrange(kind));
        QCOMPARE(read.Err.Message, QString());
        QVERIFY(!read.Missing);
        QCOMPARE(read.Bytes.size(), size);
        QVERIFY(read.Bytes.startsWith(start));
        // The row's start covers only eight letters, so the largest file is compared in full here.
        if (size == mebibyte)
            QCOMPARE(read.Bytes, pattern(mebibyte));
    }

    void missing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("nothing at the path") << "nothing here";
        QTest::newRow("a folder on the way is missing") << "missing folder on the way";
    }
    // Absence is not a failure: the flag is set while the message stays empty.
    void missing()
    {
        QFETCH(QString, kind);
        const FileReadResult read = readRegularFile(arrange(kind));
        QVERIFY(read.Missing);
        QCOMPARE(read.Err.Message, QString());
        QCOMPARE(read.Bytes, QByteArray());
    }

    // %1 in the message stands for the path that was read.
    void refuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Marks the rows whose refusal rests on permission bits alone.
        QTest::addColumn<bool>("rootCanRead");
        QTest::newRow("1 MiB and one byte") << "1 MiB and one byte"
                                            << "%1 is larger than 1048576 bytes" << false;
        // No one writes to this fifo, so an ordinary blocking open for reading would wait forever.
        // The row also shows that the call returns.
        QTest::newRow("fifo") << "fifo"
                              << "%1 is not a regular file but a pipe" << false;
        // /dev/zero never runs out of bytes, so reading until the end would not finish.
        QTest::newRow("device") << "device"
                                << "%1 is not a regular file but a device" << false;
        QTest::newRow("folder") << "folder"
                                << "%1 is not a regular file but a folder" << false;
        // Something does stand at this path, so a dangling link is an error and not counted as
        // missing.
        QTest::newRow("link to nothing")
            << "link to nothing"
            << "cannot open %1: it is a link to a file that does not exist" << false;
        QTest::newRow("regular file on the way") << "regular file on the way"
                                                 << "cannot open %1: Not a directory" << false;
        QTest::newRow("unreadable file") << "unreadable file"
                                         << "cannot open %1: Permission denied" << true;
        QTest::newRow("folder that cannot be searched")
            << "folder that cannot be searched"
            << "cannot open %1: Permission denied" << true;
    }
    void refuses()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, rootCanRead);
        // Skips the current row only; the other rows hold for root as well.
        if (rootCanRead && runningAsRoot())
            QSKIP("permissions do not keep root out");
        const QString path = arrange(kind);
        const QFileInfo before(path);
        const FileReadResult read = readRegularFile(path);
        QCOMPARE(read.Err.Message, message.arg(path));
        QVERIFY(!read.Missing);
        // A file one byte too large gives no bytes at all, not its first mebibyte.
        QCOMPARE(read.Bytes, QByteArray());
        // Nothing at the path was changed or removed.
        const QFileInfo after(path);
        QCOMPARE(after.exists(), before.exists());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.isSymLink(), before.isSymLink());
    }

    // The unreadable file needs no such step: removing a file takes rights on its folder, not on
    // the file itself.
    void cleanupTestCase()
    {
        // Let the temporary folder remove what the rows locked away.
        QFile::setPermissions(Dir.filePath("folder that cannot be searched"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_APPLESS_MAIN(TestFileRead)
#include "tst_file_read.moc"
