#pragma once

#include "core/network.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

struct SignalMeterWidget;

// Shown when no network is followed or the followed one is not in the scan.
inline const QString meterNoTargetText = QStringLiteral("No network followed: pick one above.");
// Name, level, estimated distance, channel, extra value; kept short so that
// a usual name fits on the meter at its minimum width.
inline const QString meterTargetFormat = QStringLiteral("%1  %2 dBm  \u2248%3 m  ch %4  extra %5");

// The dashed rings' pixels for one widget size. Stroking three dashed circles
// is the dearest part of a frame and they never move, so the meter's paint
// hook keeps their pixels and plots them again as points.
struct MeterRingCache {
    QSize Size;
    QVector<QPoint> Points;
};

void paintSignalMeter(SignalMeterWidget& meter);
// Draws the same pixels as the form above; falls back to stroking the rings
// where device pixels are not widget pixels.
void paintSignalMeter(SignalMeterWidget& meter, MeterRingCache& cache);
// The strongest network named exactly SelectedSsid, the first of equals;
// null when there is none or nothing is selected.
NetworkRef chooseMeterTarget(const SignalMeterWidget& meter);
QString meterTargetText(const Network& network);
