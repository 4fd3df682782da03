#include "views/radar_widget.h"

#include <QWidget>

// Placeholder until the radar lands.
std::shared_ptr<RadarWidget> newRadarWidget(QWidget* parent)
{
    auto radar = std::make_shared<RadarWidget>();
    radar->Widget = new QWidget(parent);
    return radar;
}

void recordHistory(RadarWidget&, const NetworkList&) {}
