#pragma once

#include "core/network.h"
#include "core/texts.h"
#include "views/channel_hover.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

class QMouseEvent;
class QWidget;

// The channel load view of the fifth tab.
struct ChannelGraphWidget2 {
    QWidget* Widget = nullptr;
    NetworkList Networks;
    QString BandKey = defaultBandKey;
    QVector<ChannelHoverRecord> Hovers;
};

std::shared_ptr<ChannelGraphWidget2> newChannelGraphWidget2(QWidget* parent);
void paintChannelGraph2(ChannelGraphWidget2& view);
void channelGraph2ToolTip(ChannelGraphWidget2& view, QMouseEvent* event);

inline constexpr QRgb loadBackgroundColor = qRgb(8, 12, 18);
inline constexpr QRgb loadLabelColor = qRgb(200, 220, 240);
// The bar goes from orange-red and faint at the smallest load to yellow and
// nearly opaque at the largest.
inline constexpr double loadGreenBase = 130;
inline constexpr double loadAlphaScale = 200;
inline constexpr double loadLabelOffset = 12;
inline constexpr int loadToolTipMs = 8000;

QColor channelLoadBarColor(double relativeLoad);

// Load per channel number, neighbour shares included; keys are wide so that
// the neighbours of the extreme channel numbers stay representable.
QHash<qint64, double> channelLoads(const NetworkList& networks, const QString& bandKey);
double maxChannelLoad(const QHash<qint64, double>& loads);
