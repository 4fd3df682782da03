/*
 * Checks the tables of external programs for Windows and Linux, the command line that restarts the
 * application, and the search for a program file. The tables are tested by their shape, so a
 * missing or empty entry shows up on either platform. Quoting for PowerShell is pure text work and
 * is therefore compared without starting anything. The search tests make small script files in
 * temporary folders and change PATH around the call, putting it back before any result is
 * compared.
 */
#include "scan/external_programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// addColumn and QFETCH carry values by their metatype, which a pointer to a plain struct does not
// have until it is declared.
Q_DECLARE_METATYPE(const ExternalPrograms*)

namespace {

QString makeFile(const QString& dir, const QString& name, bool executable)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("#!/bin/sh\n");
    file.close();
    // setPermissions replaces the whole mode, so a file not meant to be executable has no execute
    // bit, whatever the umask was.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QFile::setPermissions(path, permissions);
    return path;
}

} // namespace

class TestExternalPrograms : public QObject {
    Q_OBJECT
private slots:
    void shape_data()
    {
        QTest::addColumn<const ExternalPrograms*>("programs");
        QTest::newRow("windows") << &windowsPrograms();
        QTest::newRow("linux") << &linuxPrograms();
    }
    void shape()
    {
        QFETCH(const ExternalPrograms*, programs);
        const ExternalPrograms& p = *programs;
        for (const QString& program :
            { p.ListingProgram, p.PreScanProgram, p.ProbeProgram, p.RelaunchProgram })
            QVERIFY(!program.isEmpty());
        QCOMPARE(p.NetworkArguments.size(), 4);
        QCOMPARE(p.InterfaceArguments.size(), 3);
        // Both commands begin with the same two words and part at the third, as in "wlan show
        // networks mode=bssid" and "wlan show interfaces".
        QCOMPARE(p.InterfaceArguments.mid(0, 2), p.NetworkArguments.mid(0, 2));
        QVERIFY(p.InterfaceArguments != p.NetworkArguments.mid(0, 3));
        QVERIFY(!p.InterfacePrefix.isEmpty());
        QCOMPARE(p.PreScanArguments.size(), 1);
        QCOMPARE(p.ProbeArguments.size(), 1);
        QVERIFY(!p.RelaunchSwitch.isEmpty());
        QCOMPARE(p.RelaunchText, skipProbeMarker);
        // Checks the finished command line as well as the stored text, so building it without the
        // marker fails too.
        QVERIFY(relaunchCommandLine(p, QStringLiteral("/x/y")).contains(skipProbeMarker));
        QVERIFY(p.ListingTimeoutMs > 0);
        for (const QStringList& args :
            { p.NetworkArguments, p.InterfaceArguments, p.PreScanArguments, p.ProbeArguments })
            for (const QString& arg : args)
                QVERIFY2(!arg.isEmpty(), qPrintable(args.join(QLatin1Char(' '))));
    }

    // All four roles share one program name on Linux, so a single fake on PATH can play each of
    // them and tell them apart by their arguments.
    void linuxProgramsAreTheStandIn()
    {
        const ExternalPrograms& p = linuxPrograms();
        for (const QString& program :
            { p.ListingProgram, p.PreScanProgram, p.ProbeProgram, p.RelaunchProgram })
            QCOMPARE(program, QStringLiteral("wifi-listing"));
    }

    // The path reaches PowerShell inside the relaunch command; it has to name
    // that one file whatever it contains.
    void windowsRelaunchQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("commandLine");
        const QString tail = QStringLiteral(" -ArgumentList '--relaunched' -Verb RunAs");
        QTest::newRow("spaces")
            << R"(C:\Program Files\Wi-Fi Analyser\wifi-analyser.exe)"
            << R"(Start-Process -FilePath 'C:\Program Files\Wi-Fi Analyser\wifi-analyser.exe')"
                + tail;
        // Inside a single-quoted PowerShell string an apostrophe is written twice: O'Brien becomes
        // O''Brien.
        QTest::newRow("apostrophe")
            << R"(C:\Users\O'Brien\app.exe)"
            << R"(Start-Process -FilePath 'C:\Users\O''Brien\app.exe')" + tail;
        // PowerShell also takes U+2018, U+2019, U+201A and U+201B as single quotes. Left single,
        // any of them could end the string early, so each is doubled with the same character.
        QTest::newRow("typographic quotes")
            << QString::fromUtf8(u8"C:\\Users\\O\u2019Brien \u2018x\u201A\u201B\\app.exe")
            << QString::fromUtf8(u8"Start-Process -FilePath 'C:\\Users\\O\u2019\u2019Brien "
                                 u8"\u2018\u2018x\u201A\u201A\u201B\u201B\\app.exe'")
                + tail;
        // Both apostrophes are doubled, which keeps "; Remove-Item x;" inside the string.
        // "$(calc)" needs no change, as single quotes prevent expansion, and "%1" must not be
        // taken for a placeholder.
        QTest::newRow("commands and variables stay text")
            << R"(C:\a'; Remove-Item x; '$(calc)%1\app.exe)"
            << R"(Start-Process -FilePath 'C:\a''; Remove-Item x; ''$(calc)%1\app.exe')" + tail;
    }
    void windowsRelaunchQuoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, commandLine);
        QCOMPARE(relaunchCommandLine(windowsPrograms(), path), commandLine);
    }

    void locateProgram_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("besideExecutable");
        QTest::addColumn<bool>("onPath");
        QTest::addColumn<QString>("found");
        QTest::newRow("beside the program first") << true << true << true << "beside";
        QTest::newRow("then on PATH") << false << false << true << "path";
        // Being there is not enough: the file beside lacks the execute bit, so the search moves on
        // to PATH.
        QTest::newRow("a file beside that cannot run is passed over")
            << true << false << true << "path";
        // With no match the name comes back as it was given, not as an empty string.
        QTest::newRow("nowhere: the bare name") << false << false << false << "name";
    }
    void locateProgram()
    {
        QFETCH(bool, beside);
        QFETCH(bool, besideExecutable);
        QFETCH(bool, onPath);
        QFETCH(QString, found);
        QTemporaryDir ownDir;
        QTemporaryDir pathDir;
        const QString name = QStringLiteral("wifi-listing");
        const QString besidePath
            = beside ? makeFile(ownDir.path(), name, besideExecutable) : QString();
        const QString pathPath = onPath ? makeFile(pathDir.path(), name, true) : QString();
        const QByteArray savedPath = qgetenv("PATH");
        // PATH holds just the test's folder, so a `wifi-listing` installed on the machine cannot
        // make the "nowhere" row find something.
        qputenv("PATH", QFile::encodeName(pathDir.path()));

        // The leading :: is needed because the bare name would mean this test method, which hides
        // the free function.
        const QString located = ::locateProgram(name, ownDir.path());
        qputenv("PATH", savedPath);

        const QString expected = found == QLatin1String("beside") ? besidePath
            : found == QLatin1String("path")                      ? pathPath
                                                                  : name;
        QCOMPARE(located, expected);
    }

    // Tests run from their own folder, where there is no stand-in, so a fake
    // one on PATH is what they reach.
    void testsFindTheStandInOnPath()
    {
        // A program beside the executable wins over PATH, so a file there would be found in place
        // of the fake. Checking first makes that cause plain.
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + "/wifi-listing"));
        QTemporaryDir pathDir;
        const QString fake = makeFile(pathDir.path(), QStringLiteral("wifi-listing"), true);
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(pathDir.path()) + ':' + savedPath);
        const QString located = ::locateProgram(QStringLiteral("wifi-listing"));
        qputenv("PATH", savedPath);
        QCOMPARE(located, fake);
    }
};

// Creates a QCoreApplication, which applicationDirPath() needs, without requiring a display.
QTEST_GUILESS_MAIN(TestExternalPrograms)
#include "tst_external_programs.moc"
