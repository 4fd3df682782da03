#pragma once

#include <QString>
#include <QVector>

// One access point as a backend sees it, before it is printed.
struct AccessPoint {
    QString Ssid; // empty for a hidden network
    QString Bssid;
    QString NetworkType; // as printed, e.g. "Infrastructure"
    QString Authentication; // as printed, e.g. "WPA2-Personal"
    QString Encryption;
    QString RadioType; // may be empty when the backend does not know it
    int SignalPercent = 0;
    int Channel = 0;
    int FrequencyMhz = 0; // 0 = unknown; the band then follows from the channel
};

// One Wi-Fi interface as a backend sees it.
struct Device {
    QString Name;
    QString Description;
    QString State;
    QString Profile; // the active connection, empty when none
};

struct AccessPointsResult {
    QVector<AccessPoint> AccessPoints;
    QString Error; // empty on success
};

struct DevicesResult {
    QVector<Device> Devices;
    QString Error;
};
