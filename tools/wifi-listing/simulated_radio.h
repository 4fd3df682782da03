#pragma once

#include "access_point.h"

#include <QDateTime>

// A made-up radio environment for machines without Wi-Fi: the same access
// points every time, with levels that drift slowly from minute to minute.

inline const QString simulatedInterfaceName = QStringLiteral("SIM Wi-Fi");

QVector<AccessPoint> simulatedAccessPoints(const QDateTime& now);
QVector<Device> simulatedDevices();
