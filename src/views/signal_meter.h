/*
 * Holds the state of a signal meter and declares its timer tick, which advances both animation
 * values and asks the widget for the repaint that reads them.
 */
#pragma once

#include "core/network.h"

#include <QString>
#include <memory>

class QTimer;
class QWidget;

// The signal meter of the third tab.
struct SignalMeterWidget {
    QWidget* Widget = nullptr;
    NetworkList Networks;
    QString SelectedSsid;
    double SweepAngle = 0;
    double PulsePhase = 0;
    QTimer* AnimationTimer = nullptr;
};

inline constexpr int meterAnimationIntervalMs = 45;
inline constexpr int meterMinimumSide = 400;

std::shared_ptr<SignalMeterWidget> newSignalMeterWidget(QWidget* parent);
void onMeterAnimationTick(SignalMeterWidget& meter);
