/*
 * Sets up a radar of a chosen size with its sweep stopped, and makes networks with a set level,
 * angle and channel.
 */
#pragma once

#include "core/network.h"
#include "views/radar_widget.h"

#include <QTimer>
#include <QWidget>
#include <memory>

// A radar without a parent, deleted with the fixture.
struct RadarFixture {
    std::shared_ptr<RadarWidget> radar = newRadarWidget(nullptr);

    explicit RadarFixture(int width = 400, int height = 400)
    {
        // Timer ticks could otherwise change the radar while a test runs.
        radar->SweepTimer->stop();
        radar->Widget->resize(width, height);
    }
    ~RadarFixture() { delete radar->Widget; }
    // A copy would delete the same widget a second time.
    RadarFixture(const RadarFixture&) = delete;
    RadarFixture& operator=(const RadarFixture&) = delete;
};

inline NetworkRef makeNetwork(
    const QString& ssid, const QString& bssid, qint32 level, double angle = 0, qint32 channel = 6)
{
    auto network = std::make_shared<Network>();
    network->Ssid = ssid;
    network->Bssid = bssid;
    network->Level = level;
    network->RadarAngle = angle;
    network->Channel = channel;
    return network;
}
