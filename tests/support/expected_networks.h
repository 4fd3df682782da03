#pragma once

// Compares parsed records with a table of what a listing should give.

#include "core/level_scale.h"
#include "core/network.h"

#include <QVector>
#include <QtTest>

struct ExpectedNetwork {
    QString ssid;
    QString bssid;
    int percent;
    int channel;
};

// QCOMPARE returns from the calling function; callers check
// QTest::currentTestFailed() afterwards.
inline void compareNetworks(const QVector<Network>& networks, const QVector<ExpectedNetwork>& expected)
{
    QCOMPARE(networks.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(networks[i].Ssid, expected[i].ssid);
        QCOMPARE(networks[i].Bssid, expected[i].bssid);
        QCOMPARE(networks[i].Level, percentToLevel(expected[i].percent));
        QCOMPARE(networks[i].Channel, expected[i].channel);
        QCOMPARE(networks[i].ExtraValue, 0);
    }
}
