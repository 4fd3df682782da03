#pragma once

#include "access_point.h"

#include <QByteArray>

// The two listings in the English layout of Windows' WLAN tool, which the
// program's parsers read. Access points are grouped under their network name
// in order of first appearance.
QByteArray formatNetworkListing(const QVector<AccessPoint>& accessPoints);
QByteArray formatInterfaceListing(const QVector<Device>& devices);
