#pragma once

#include <QString>
#include <QStringList>

// What the program passes to the four outside programs it starts: the
// listing program (network and interface mode), the pre-scan program, the
// start-up probe and the relaunch program. One form per platform; both are
// plain data so that either can be checked anywhere.
struct ExternalPrograms {
    QString ListingProgram;
    QStringList NetworkArguments; // four
    QString InterfacePrefix; // joined with the interface name as a fifth argument
    QStringList InterfaceArguments; // three; the first two as in network mode
    int ListingTimeoutMs; // a listing run still going after this is killed

    QString PreScanProgram;
    QStringList PreScanArguments; // one

    QString ProbeProgram;
    QStringList ProbeArguments; // one

    QString RelaunchProgram;
    QString RelaunchSwitch;
    // %1 the quoted executable path, %2 the quoted relaunch text.
    QString RelaunchFormat;
    QString RelaunchText;
    // Quotes one text for whatever reads the relaunch command line, so that a
    // path with spaces or quotes names that file and nothing else.
    QString (*QuoteForRelaunch)(const QString& text);
};

// On the command line, tells the program to skip the start-up probe; the
// relaunched program receives it.
inline const QString skipProbeMarker = QStringLiteral("--relaunched");

const ExternalPrograms& windowsPrograms();
const ExternalPrograms& linuxPrograms();
// The form of the platform the program was built for.
const ExternalPrograms& externalPrograms();

// The relaunch command line for the program at executablePath.
QString relaunchCommandLine(const ExternalPrograms& programs, const QString& executablePath);

// Where to start a program from: an executable file of that name beside the
// program's own executable, else one found on PATH, else the bare name (whose
// start then fails with a clear message).
QString locateProgram(const QString& name);
QString locateProgram(const QString& name, const QString& ownDirectory);
