#pragma once

#include "core/network.h"
#include "core/texts.h"
#include "views/channel_hover.h"

#include <QString>
#include <QVector>
#include <memory>

class QWidget;

// The channel load view of the fifth tab.
struct ChannelGraphWidget2 {
    QWidget* Widget = nullptr;
    NetworkList Networks;
    QString BandKey = defaultBandKey;
    QVector<ChannelHoverRecord> Hovers;
};

std::shared_ptr<ChannelGraphWidget2> newChannelGraphWidget2(QWidget* parent);
