/*
 * Declares the record behind the strongest-signal graph, the functions that create, paint and
 * answer it, and its colours. Code outside sets Networks and BandKey and then asks the widget to
 * repaint.
 */
#pragma once

#include "core/network.h"
#include "core/texts.h"
#include "views/channel_hover.h"

#include <QColor>
#include <QString>
#include <QVector>
#include <memory>

class QMouseEvent;
class QWidget;

// The channel graph of the fourth tab: best level per channel.
struct ChannelGraphWidget {
    QWidget* Widget = nullptr;
    NetworkList Networks;
    QString BandKey = defaultBandKey;
    // Rebuilt by paintChannelGraph; empty until the first paint, so no tip appears before it.
    QVector<ChannelHoverRecord> Hovers;
};

std::shared_ptr<ChannelGraphWidget> newChannelGraphWidget(QWidget* parent);
void paintChannelGraph(ChannelGraphWidget& graph);
void channelGraphToolTip(ChannelGraphWidget& graph, QMouseEvent* event);

inline constexpr QRgb graphBackgroundColor = qRgb(12, 14, 20);
inline constexpr QRgb graphWeakBarColor = qRgb(0, 120, 200);
inline constexpr QRgb graphMediumBarColor = qRgb(0, 200, 255);
inline constexpr QRgb graphStrongBarColor = qRgb(0, 255, 180);
inline constexpr QRgb graphLabelColor = qRgb(180, 220, 240);
inline constexpr int graphToolTipMs = 10000;

QRgb channelGraphBarColor(qint32 bestLevel);
