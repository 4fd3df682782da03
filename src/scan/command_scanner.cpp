#include "scan/command_scanner.h"

#include "scan/interface_command.h"

// Placeholder until the external programs land.
InterfacesResult CommandScanner::Interfaces() const
{
    return listInterfaces();
}

ScanResult CommandScanner::Scan() const
{
    return {{}, Error::of(QStringLiteral("scanning not available yet"))};
}

CommandOutput runNetworksCommand(const QString&)
{
    return {{}, Error::of(QStringLiteral("scanning not available yet"))};
}

void runPreScanProgram() {}
