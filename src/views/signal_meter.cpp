#include "views/signal_meter.h"

#include <QWidget>

// Placeholder until the meter lands.
std::shared_ptr<SignalMeterWidget> newSignalMeterWidget(QWidget* parent)
{
    auto meter = std::make_shared<SignalMeterWidget>();
    meter->Widget = new QWidget(parent);
    return meter;
}
