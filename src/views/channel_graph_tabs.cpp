#include "views/channel_graph_tabs.h"

#include <QWidget>

// Placeholder until the channel graph tabs land.
QWidget* buildChannelGraphTab(App&, QWidget* parent)
{
    return new QWidget(parent);
}

QWidget* buildChannelGraphTab2(App&, QWidget* parent)
{
    return new QWidget(parent);
}

void updateChannelGraph(App&, const NetworkList&) {}
void updateChannelGraph2(App&, const NetworkList&) {}
void applyChannelGraphBand(App&) {}
void applyChannelGraph2Band(App&) {}
