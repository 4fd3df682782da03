#include "views/meter_tab.h"

#include <QWidget>

// Placeholder until the meter tab lands.
QWidget* buildMeterTab(App&, QWidget* parent)
{
    return new QWidget(parent);
}

void updateMeterNetworks(App&, const NetworkList&) {}

void applyMeterSelection(App&) {}
