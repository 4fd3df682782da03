/*
 * Checks that createFolder makes all missing folders of a path or says at which folder it failed
 * and why. saysWhy puts the obstacle that a row names at "thing" in a temporary folder, calls
 * createFolder and compares the message. It then checks the rights of the folder made or, for most
 * failures, that the obstacle is unchanged. The row about permissions runs under
 * WithoutRootRights.
 */
#include "../support/special_files.h"
#include "store/file_write.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

// While it lives, the process acts as a user without rights of its own, so
// a folder's permissions hold for it as they hold for a user: root passes
// over them.
class WithoutRootRights {
public:
    // Only the effective user id changes. The real id stays 0, which is what lets the destructor
    // switch back. For a user other than root nothing is changed.
    WithoutRootRights()
        : wasRoot_(::geteuid() == 0)
    {
        if (wasRoot_)
            changed_ = ::seteuid(nobody) == 0;
    }
    ~WithoutRootRights()
    {
        // Switches back only after a switch that worked. Otherwise the rest of the process,
        // including the removal of the temporary folder, would go on as the other user.
        if (changed_)
            QVERIFY(::seteuid(0) == 0);
    }
    // False only when the process is root and could not give up its rights; the permission check
    // would then prove nothing.
    bool usable() const { return !wasRoot_ || changed_; }

private:
    bool wasRoot_ = false;
    bool changed_ = false;
};

} // namespace

class TestCreateFolder : public QObject {
    Q_OBJECT

private slots:
    // Why a folder cannot be made, in the system's words or by what is in
    // the way, named at the folder where it went wrong. "@" stands for a
    // fresh folder of the test's own.
    void saysWhy_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        // An empty message stands for success.
        QTest::newRow("all missing") << ""
                                     << "@/a/b/c"
                                     << "";
        QTest::newRow("there already") << "folder"
                                       << "@/thing"
                                       << "";
        QTest::newRow("through a link to a folder") << "link to a folder"
                                                    << "@/thing/c"
                                                    << "";
        QTest::newRow("a file in its place")
            << "file"
            << "@/thing"
            << "cannot create the folder @/thing: it is not a folder but a file";
        QTest::newRow("a file in place of a parent")
            << "file"
            << "@/thing/b/c"
            << "cannot create the folder @/thing: it is not a folder but a file";
        QTest::newRow("a pipe in place of a parent")
            << "pipe"
            << "@/thing/c"
            << "cannot create the folder @/thing: it is not a folder but a pipe";
        QTest::newRow("a link to a file")
            << "link to a file"
            << "@/thing/c"
            << "cannot create the folder @/thing: it is not a folder but a file";
        QTest::newRow("a dangling link")
            << "dangling link"
            << "@/thing/c"
            << "cannot create the folder @/thing: it is a link to a folder that does not exist";
        QTest::newRow("a link to itself")
            << "link loop"
            << "@/thing/c"
            << "cannot create the folder @/thing: Too many levels of symbolic links";
        // Here the parent exists and may not be written to, so the message names the folder that
        // was to be made, not the one in the way.
        QTest::newRow("no permission") << "read-only folder"
                                       << "@/thing/c"
                                       << "cannot create the folder @/thing/c: Permission denied";
        QTest::newRow("a file system that makes no folders")
            << ""
            << "/proc/no-such-entry-for-a-folder/c"
            << "cannot create the folder /proc/no-such-entry-for-a-folder: No such file or "
               "directory";
    }
    void saysWhy()
    {
        QFETCH(QString, setup);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString base = dir.path();
        const QString thing = base + QStringLiteral("/thing");
        const QByteArray native = QFile::encodeName(thing);
        if (setup == "file") {
            QFile file(thing);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setup == "link to a file") {
            QFile file(base + "/target");
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(QFile::link(base + "/target", thing));
        } else if (setup == "link to a folder") {
            QVERIFY(QDir().mkpath(base + "/target"));
            QVERIFY(QFile::link(base + "/target", thing));
        } else if (setup == "dangling link") {
            QVERIFY(QFile::link(base + "/nowhere", thing));
        } else if (setup == "link loop") {
            QCOMPARE(::symlink(native.constData(), native.constData()), 0);
        } else if (setup == "read-only folder") {
            QVERIFY(QDir().mkpath(thing));
            // QTemporaryDir makes its folder for the owner alone. Without the right to enter it,
            // the other user would already fail at this folder and not at "thing".
            QCOMPARE(::chmod(QFile::encodeName(base).constData(), 0755), 0);
            // Reading and entering stay allowed and writing is not, so making "c" inside fails
            // with "Permission denied", for the owner of the folder too.
            QCOMPARE(::chmod(native.constData(), 0555), 0);
        } else if (!setup.isEmpty()) {
            // The names left over here, "folder" and "pipe", are made by the helper. A text in
            // return says why it could not make one, and the row is skipped.
            const QString made = makeSpecialFile(setup, thing, base + "/targets");
            if (!made.isEmpty())
                QSKIP(qPrintable(made));
        }
        const QString shape = shapeOf(thing);
        folder.replace('@', base);
        message.replace('@', base);

        Error created;
        if (setup == "read-only folder") {
            // The object lives only to the end of this block, so the checks below and the clean-up
            // run with the original rights again.
            const WithoutRootRights rights;
            if (!rights.usable())
                QSKIP("cannot act as a user without rights here");
            created = createFolder(folder);
        } else {
            created = createFolder(folder);
        }
        QCOMPARE(created.Message, message);
        if (message.isEmpty()) {
            QVERIFY(QFileInfo(folder).isDir());
            // The four hex digits hold the rights of owner, current user, group and others. The
            // mask drops the second, which depends on who runs the test; 0x7055 is then mode 0755.
            QCOMPARE(QFileInfo(folder).permissions() & 0x7077, QFileDevice::Permissions(0x7055));
        } else if (setup != "read-only folder") {
            QCOMPARE(shapeOf(thing), shape);
        }
    }
};

QTEST_APPLESS_MAIN(TestCreateFolder)
#include "tst_create_folder.moc"
