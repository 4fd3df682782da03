#pragma once

#include "core/network.h"

#include <QHash>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QVector>
#include <memory>

class QMouseEvent;
class QPaintEvent;
class QTimer;
class QWidget;
struct RadarFrameCache;

struct RadarSample {
    double Angle = 0;
    double Fraction = 0;
    qint32 Level = 0;
};

// The radar of the first tab.
struct RadarWidget {
    QWidget* Widget = nullptr;
    NetworkList Networks;
    double SweepAngle = 0;
    QTimer* SweepTimer = nullptr;
    QHash<QString, QVector<RadarSample>> History;
};

// Turn of the sweep line per tick, in the radar's angle unit: one turn in 6 s.
inline constexpr double radarSweepStep = 3.0;
inline constexpr int radarSweepIntervalMs = 50;
inline constexpr int radarHistoryLength = 10;
inline constexpr int radarMinimumSide = 400;
// A dot answers the mouse within this many pixels.
inline constexpr double radarHoverReach = 10.0;
inline constexpr int radarToolTipMs = 3000;

std::shared_ptr<RadarWidget> newRadarWidget(QWidget* parent);
void recordHistory(RadarWidget& radar, const NetworkList& networks);
// Bssid, else Ssid; empty when the network has neither.
QString radarHistoryKey(const Network& network);

// Where the sweep line stood after the last tick, and the strip it covered
// there: the next tick repaints that strip again, so it need not compute it
// twice.
struct RadarSweepStrip {
    QSize Size;
    double Angle = -1;
    QRegion Region;
};

// The sweep stops at the same few angles turn after turn, so its strips are
// kept by angle for the widget's size instead of being built on every tick.
struct RadarFootprints {
    QSize Size;
    QHash<double, QRegion> ByAngle;
};
const QRegion& radarSweepRegion(RadarFootprints& footprints, const QSize& size, double angle);

void onRadarSweepTick(
    RadarWidget& radar, RadarSweepStrip* strip = nullptr, RadarFootprints* footprints = nullptr);
void onRadarPaint(RadarWidget& radar, QPaintEvent* event, RadarFrameCache* cache = nullptr);
void onRadarMouseMove(RadarWidget& radar, QMouseEvent* event);
void radarHoverToolTip(RadarWidget& radar, QMouseEvent* event);
// Rich text that shows every value literally.
QString radarToolTipText(const Network& network);
