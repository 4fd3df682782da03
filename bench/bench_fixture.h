#pragma once

// What the benchmark programs share: a home of their own, the scans they
// measure with, and the run of the benchmarks themselves.

#include "core/network.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

// Call before the QApplication exists: an own home and configuration, and an
// empty listing program first on the path, so the scans that the window
// starts by itself find nothing and stay out of the measurement.
inline void isolateBenchHome()
{
    static QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    QFile listing(home.filePath(QStringLiteral("wifi-listing")));
    listing.open(QIODevice::WriteOnly);
    listing.write("#!/bin/sh\nexit 0\n");
    listing.close();
    listing.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(home.path()) + ':' + qgetenv("PATH"));
}

// A scan of count networks spread over both bands, as a crowded building
// would show them: three access points a name, levels from -45 dBm down over
// levelSpan dB, each with a BSSID of its own.
inline QVector<Network> crowdedScan(int count, int levelSpan)
{
    QVector<Network> records;
    for (int i = 0; i < count; ++i) {
        Network n;
        n.Ssid = QStringLiteral("Network %1").arg(i / 3);
        n.Bssid = QStringLiteral("02:00:00:%1:%2:%3")
                      .arg(i / 65536 % 256, 2, 16, QLatin1Char('0'))
                      .arg(i / 256 % 256, 2, 16, QLatin1Char('0'))
                      .arg(i % 256, 2, 16, QLatin1Char('0'));
        n.Level = -45 - (i * 7) % levelSpan;
        n.Channel = i % 2 ? 1 + i % 13 : 36 + 4 * (i % 8);
        records.append(n);
    }
    return records;
}

// Runs the benchmarks that the command line asks for; an argument that
// neither Qt nor the benchmark library knows ends the program with 1.
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// For programs that show the main window: runs the benchmarks and ends the
// process at once, since the window's own first scan may still run in the
// background and tearing the window down would wait for it.
[[noreturn]] inline void runBenchmarksAndQuit(int argc, char** argv)
{
    const int code = runBenchmarks(argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
