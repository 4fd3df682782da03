#pragma once

#include "core/network.h"
#include "core/texts.h"
#include "views/channel_hover.h"

#include <QString>
#include <QVector>
#include <memory>

class QWidget;

// The channel graph of the fourth tab: best level per channel.
struct ChannelGraphWidget {
    QWidget* Widget = nullptr;
    NetworkList Networks;
    QString BandKey = defaultBandKey;
    QVector<ChannelHoverRecord> Hovers;
};

std::shared_ptr<ChannelGraphWidget> newChannelGraphWidget(QWidget* parent);
