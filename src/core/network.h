#pragma once

#include <QString>
#include <QVector>
#include <memory>
#include <vector>

// One access point (BSSID) of one network name (SSID), as one scan saw it.
struct Network {
    QString Ssid;
    QString Bssid;
    qint32 Level = 0;        // dBm, from the listing's signal percentage
    double RadarAngle = 0;   // set on the GUI thread for every applied scan
    qint32 Channel = 0;      // 0 = none given
    qint32 ExtraValue = 0;   // 0 = none; the listing never fills it
    double RadarX = 0;       // last drawn radar dot
    double RadarY = 0;
};

// A scan's records are shared by every view that shows them, and the radar
// writes its dot positions back into them, so views hold references.
using NetworkRef = std::shared_ptr<Network>;
using NetworkList = std::vector<NetworkRef>;

NetworkList toNetworkList(const QVector<Network>& records);

// One Wi-Fi interface of the interface listing.
struct WlanInterface {
    QString Name;   // never empty
    QString Label;  // display text of the settings tab's choice
};
