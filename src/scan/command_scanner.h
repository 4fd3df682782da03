#pragma once

#include "core/error.h"
#include "core/scanner.h"

#include <QByteArray>
#include <QString>

// Scans by running the external listing program for one interface (empty =
// the program's default interface). Immutable; shared by overlapping scans.
class CommandScanner : public Scanner {
public:
    explicit CommandScanner(QString interfaceName) : Interface(std::move(interfaceName)) {}

    InterfacesResult Interfaces() const override;
    ScanResult Scan() const override;

    const QString Interface;
};

struct CommandOutput {
    QByteArray Output;
    Error Err;
};

CommandOutput runNetworksCommand(const QString& interfaceName);
// Starts the pre-scan program unless the last attempt was under 2 s ago.
void runPreScanProgram();
