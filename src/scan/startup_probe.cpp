#include "scan/startup_probe.h"

// Placeholder until the external programs land.
bool runStartupProbe()
{
    return true;
}

void relaunchUnlessProbeSucceeds(const QStringList&) {}
