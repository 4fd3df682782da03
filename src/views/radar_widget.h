#pragma once

#include "core/network.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

class QMouseEvent;
class QTimer;
class QWidget;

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

std::shared_ptr<RadarWidget> newRadarWidget(QWidget* parent);
void recordHistory(RadarWidget& radar, const NetworkList& networks);
