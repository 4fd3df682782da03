#pragma once

#include "core/network.h"

#include <QString>

struct SignalMeterWidget;

// Shown when no network is followed or the followed one is not in the scan.
inline const QString meterNoTargetText =
    QStringLiteral("No network chosen: tick \u201cFollow network\u201d and pick one above.");
// Name, level, estimated distance, channel, extra value.
inline const QString meterTargetFormat =
    QStringLiteral("%1   %2 dBm   about %3 m away   channel %4   extra %5");

void paintSignalMeter(SignalMeterWidget& meter);
// The strongest network named exactly SelectedSsid, the first of equals;
// null when there is none or nothing is selected.
NetworkRef chooseMeterTarget(const SignalMeterWidget& meter);
QString meterTargetText(const Network& network);
