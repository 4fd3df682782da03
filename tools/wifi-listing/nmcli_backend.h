#pragma once

#include "access_point.h"

#include <QString>
#include <QStringList>

// NetworkManager, read through nmcli's terse output.

// Whether nmcli is on PATH, answers, and knows at least one Wi-Fi device.
bool nmcliUsable();
// interfaceName empty = every Wi-Fi device.
AccessPointsResult nmcliAccessPoints(const QString& interfaceName);
DevicesResult nmcliDevices();
// Asks NetworkManager to scan again; best effort, the result is not looked at.
void nmcliRescan();

// Splits one line of terse output at the colons that are not escaped and
// undoes nmcli's escaping of ':' and '\' inside the fields.
QStringList splitTerseLine(const QString& line);
