// Starting the real program under a test's X server with a home of the
// test's own, and seeing it end well.

#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtTest>

// Last: the X11 headers define macros that clash with Qt's names.
#include "x_server.h"

inline const QString programWindowTitle = QStringLiteral("Wi-Fi Analyser");

// Whether the listing stand-in lists networks at all; without that a test of
// what the scans show has nothing to see.
inline bool standInListsNetworks()
{
    QProcess standIn;
    standIn.start(QStringLiteral(WIFI_LISTING_BIN),
        { QStringLiteral("wlan"), QStringLiteral("show"), QStringLiteral("networks"),
            QStringLiteral("mode=bssid") });
    standIn.waitForFinished(10000);
    return standIn.readAllStandardOutput().contains("BSSID");
}

// The program's environment: the test's display, home and configuration
// folder, and the simulated listing.
inline QProcessEnvironment programEnvironment(const XServer& x, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.Name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    env.insert(QStringLiteral("WIFI_LISTING_BACKEND"), QStringLiteral("simulation"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

// Starts binary with env and waits for its main window; 0 if either fails.
inline Window startProgramWindow(QProcess& program, const QProcessEnvironment& env,
    const XServer& x, const QString& binary, const QStringList& arguments = QStringList())
{
    program.setProcessEnvironment(env);
    program.start(binary, arguments);
    if (!program.waitForStarted())
        return 0;
    Window window = 0;
    waitFor([&] { return (window = x.find(programWindowTitle)) != 0; }, 15000);
    return window;
}

// A shell script at path, runnable by its owner.
inline void writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Closes the window as a window manager would; the program must end soon,
// normally and with success.
inline void closeAndExpectCleanEnd(const XServer& x, Window window, QProcess& program)
{
    x.askToClose(window);
    QVERIFY(program.waitForFinished(3000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}
