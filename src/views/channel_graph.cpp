#include "views/channel_graph.h"

#include <QWidget>

// Placeholder until the channel graph lands.
std::shared_ptr<ChannelGraphWidget> newChannelGraphWidget(QWidget* parent)
{
    auto graph = std::make_shared<ChannelGraphWidget>();
    graph->Widget = new QWidget(parent);
    return graph;
}
