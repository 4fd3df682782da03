#pragma once

#include "platform/hooked_widget.h"

#include <QMap>
#include <QMutex>
#include <QVector>
#include <QWidget>
#include <memory>

class QMouseEvent;

struct ChannelPeak {
    qint32 Channel = 0;
    double Level = 0;
};

// The per-channel bar chart of the latest sweep's peaks.
struct ChannelPeakBarsWidget {
    HookedWidget<QWidget>* Widget = nullptr;
    QMutex Mu;
    QVector<ChannelPeak> Items; // ascending channel
};

std::shared_ptr<ChannelPeakBarsWidget> newChannelPeakBarsWidget(QWidget* parent);
void setChannelPeaks(ChannelPeakBarsWidget& widget, const QMap<qint32, double>& peaks);
bool channelPeakLess(const ChannelPeak& a, const ChannelPeak& b);
void paintChannelPeakBars(ChannelPeakBarsWidget& widget);
void channelPeakBarsToolTip(ChannelPeakBarsWidget& widget, QMouseEvent* event);
