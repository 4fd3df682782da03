#include "scan/interface_command.h"

// Placeholder until the external programs land.
InterfacesResult listInterfaces()
{
    return {{}, Error::of(QStringLiteral("interface listing not available yet"))};
}
