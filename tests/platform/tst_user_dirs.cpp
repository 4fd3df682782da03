/*
 * Runs table-driven checks of how the configuration folder and the home folder follow from
 * XDG_CONFIG_HOME and HOME. Each row puts the environment into a known state through one helper,
 * calls the lookup, then compares both the path and whether an error came back. The environment is
 * shared by the whole process and not put back between rows, so a test sets the variables it
 * depends on before its call.
 */
#include "platform/user_dirs.h"

#include <QtTest>

class TestUserDirs : public QObject {
    Q_OBJECT

    static void set(const char* name, const QByteArray& value)
    {
        // A null array means "unset" and an empty one means "set to nothing". isEmpty() would
        // merge these two cases.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private slots:
    void configDir_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected"); // empty = an error
        QTest::newRow("absolute XDG_CONFIG_HOME")
            << QByteArray("/x/conf") << QByteArray("/h") << "/x/conf";
        // A relative value is passed over, so "conf" with HOME "/h" gives "/h/.config", just as an
        // empty or unset variable does.
        QTest::newRow("relative XDG_CONFIG_HOME")
            << QByteArray("conf") << QByteArray("/h") << "/h/.config";
        QTest::newRow("empty XDG_CONFIG_HOME")
            << QByteArray("") << QByteArray("/h") << "/h/.config";
        QTest::newRow("unset XDG_CONFIG_HOME") << QByteArray() << QByteArray("/h") << "/h/.config";
        QTest::newRow("XDG_CONFIG_HOME without HOME") << QByteArray("/x") << QByteArray() << "/x";
        QTest::newRow("neither") << QByteArray() << QByteArray() << "";
        QTest::newRow("empty HOME") << QByteArray() << QByteArray("") << "";
    }
    void configDir()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        set("XDG_CONFIG_HOME", xdg);
        set("HOME", home);
        const PathResult dir = userConfigDir();
        QCOMPARE(dir.Path, expected);
        // The empty path doubles as the expected error, so an error must come exactly when there
        // is no path.
        QCOMPARE(dir.Err.isError(), expected.isEmpty());
    }

    void homeDir_data()
    {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("/home/someone") << "/home/someone";
        QTest::newRow("unset") << QByteArray() << "";
        QTest::newRow("empty") << QByteArray("") << "";
    }
    void homeDir()
    {
        QFETCH(QByteArray, home);
        QFETCH(QString, expected);
        set("HOME", home);
        const PathResult dir = userHomeDir();
        QCOMPARE(dir.Path, expected);
        QCOMPARE(dir.Err.isError(), expected.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestUserDirs)
#include "tst_user_dirs.moc"
