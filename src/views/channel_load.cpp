#include "views/channel_load.h"

#include <QWidget>

// Placeholder until the channel load view lands.
std::shared_ptr<ChannelGraphWidget2> newChannelGraphWidget2(QWidget* parent)
{
    auto view = std::make_shared<ChannelGraphWidget2>();
    view->Widget = new QWidget(parent);
    return view;
}
