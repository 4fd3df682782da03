/*
 * Checks which paths may be opened for writing, and that refused ones stay untouched. A row names
 * a kind of file, arrange() builds it as "target" in a temporary folder made anew for that row,
 * and the test hands the path to openForWriting() or checkWriteTarget(). The outcome is judged by
 * the flags and texts returned and by looking at the path again afterwards: its content, its
 * permissions, whether it is still a link, or its shape. Kinds that cannot be made on the machine
 * are skipped, not failed.
 */
#include "../support/special_files.h"
#include "platform/write_target.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A failed QVERIFY or QCOMPARE returns from this helper only, so the calling test runs on, though
// it is already marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

constexpr QFileDevice::Permissions ownerAndGroupRead
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;

} // namespace

class TestWriteTarget : public QObject {
    Q_OBJECT

    QScopedPointer<QTemporaryDir> dir_;

    // Makes what the row names at a path in a fresh folder and returns it.
    QString arrange(const QString& kind)
    {
        const QString path = dir_->filePath(QStringLiteral("target"));
        if (kind == QLatin1String("regular file")) {
            writeFile(path, "old\n");
        } else if (kind == QLatin1String("link to a regular file")) {
            writeFile(path + ".file", "old\n");
            QFile::link(path + ".file", path);
        } else if (kind == QLatin1String("link to nothing")) {
            // The ".gone" file is never made, which leaves the link dangling.
            QFile::link(path + ".gone", path);
        } else if (kind != QLatin1String("nothing")) {
            // Text returned by makeSpecialFile means the file was not made; it becomes an empty
            // path here, which refuses() takes as its cue to skip.
            const QString made = makeSpecialFile(kind, path, dir_->filePath("targets"));
            if (!made.isEmpty())
                return QString();
        }
        return path;
    }

private slots:
    void init()
    {
        // init() runs before each data row. Replacing the old folder deletes it with its content,
        // so no row sees files of the row before.
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
    }

    void opens_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("nothing there, appending") << "nothing" << true << true << QByteArray("new");
        // The file starts as "old\n", so appending "new" gives "old\nnew", while truncating leaves
        // just "new".
        QTest::newRow("regular file, appending")
            << "regular file" << true << false << QByteArray("old\nnew");
        QTest::newRow("regular file, truncating")
            << "regular file" << false << false << QByteArray("new");
        QTest::newRow("link to a regular file, appending")
            << "link to a regular file" << true << false << QByteArray("old\nnew");
    }
    void opens()
    {
        QFETCH(QString, kind);
        QFETCH(bool, append);
        QFETCH(bool, created);
        QFETCH(QByteArray, content);
        const QString path = arrange(kind);
        // With the mask at 0 a created file gets exactly the permissions asked for; a mask such as
        // 077 would strip the group's read bit and fail the check below. The mask belongs to the
        // whole process, so it is put back right after the opening.
        const mode_t oldMask = ::umask(0);
        OpenedForWriting opened = openForWriting(path,
            QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate),
            ownerAndGroupRead);
        ::umask(oldMask);
        QVERIFY2(opened.File, qPrintable(opened.RefusedKind + opened.Reason));
        QCOMPARE(opened.Created, created);
        QCOMPARE(opened.File->write("new"), qint64(3));
        // Releasing the file closes it and flushes what is buffered; reading back earlier could
        // miss "new".
        opened.File.reset();
        QCOMPARE(readFile(path), content);
        // Qt reports the owner's rights twice, as Owner and as User bits. The mask 0x0777 drops
        // the Owner bits, so the expected value is 0x0640. Files that existed before keep their
        // own permissions and are not checked.
        if (created)
            QCOMPARE(QFileInfo(path).permissions() & 0x0777,
                QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
        // Writing has to go through a link to the file behind it, not replace the link with a
        // regular file.
        QCOMPARE(QFileInfo(path).isSymLink(), kind.startsWith(QLatin1String("link")));
    }

    // Refused without waiting for a reader and left as it is; a file that
    // was asked to be truncated is looked at before anything is cut.
    void refuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refused");
        QTest::newRow("pipe") << "pipe"
                              << "a pipe";
        QTest::newRow("device") << "device"
                                << "a device";
        QTest::newRow("socket") << "socket"
                                << "a socket";
        QTest::newRow("folder") << "folder"
                                << "a folder";
        QTest::newRow("link to a pipe") << "link to a pipe"
                                        << "a pipe";
        QTest::newRow("link to a device") << "link to a device"
                                          << "a device";
    }
    void refuses()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refused);
        const QString path = arrange(kind);
        if (path.isEmpty())
            QSKIP("cannot make that kind of file here");
        // Taken before any opening, as the reference for both later comparisons.
        const QString shape = shapeOf(path);
        const std::unique_ptr<PipeReader> pipe = readerOfPipe(kind, path, false);
        const OpenedForWriting opened
            = openForWriting(path, QIODevice::WriteOnly | QIODevice::Truncate, ownerAndGroupRead);
        if (pipe)
            QVERIFY2(!pipe->released(), "the opening waited for a reader of the pipe");
        QVERIFY(!opened.File);
        QCOMPARE(opened.RefusedKind, refused);
        QCOMPARE(shapeOf(path), shape);
        // The check without opening has to name the same kind as the opening did, and must not
        // alter the file either.
        QCOMPARE(checkWriteTarget(path).RefusedKind, refused);
        QCOMPARE(shapeOf(path), shape);
    }

    // What may be replaced: nothing, or a regular file behind any links; a
    // dangling link is left to the write to report.
    void checksTargets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("exists");
        QTest::newRow("nothing") << "nothing" << false;
        QTest::newRow("regular file") << "regular file" << true;
        QTest::newRow("link to a regular file") << "link to a regular file" << true;
        // A dangling link counts as not existing, but is not refused.
        QTest::newRow("link to nothing") << "link to nothing" << false;
    }
    void checksTargets()
    {
        QFETCH(QString, kind);
        QFETCH(bool, exists);
        const WriteTarget target = checkWriteTarget(arrange(kind));
        QCOMPARE(target.Exists, exists);
        QCOMPARE(target.RefusedKind, QString());
    }
};

QTEST_APPLESS_MAIN(TestWriteTarget)
#include "tst_write_target.moc"
