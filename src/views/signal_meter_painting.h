#pragma once

#include "core/network.h"

#include <QString>

struct SignalMeterWidget;

// Shown when no network is followed or the followed one is not in the scan.
inline const QString meterNoTargetText =
    QStringLiteral("No network followed: pick one above.");
// Name, level, estimated distance, channel, extra value; kept short so that
// a usual name fits on the meter at its minimum width.
inline const QString meterTargetFormat =
    QStringLiteral("%1  %2 dBm  \u2248%3 m  ch %4  extra %5");

void paintSignalMeter(SignalMeterWidget& meter);
// The strongest network named exactly SelectedSsid, the first of equals;
// null when there is none or nothing is selected.
NetworkRef chooseMeterTarget(const SignalMeterWidget& meter);
QString meterTargetText(const Network& network);
