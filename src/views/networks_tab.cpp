#include "views/networks_tab.h"

#include <QWidget>

// Placeholder until the networks tab lands.
QWidget* buildNetworksTab(App&, QWidget* parent)
{
    return new QWidget(parent);
}

void fillNetworksTable(App&, const NetworkList&) {}

QString signalBarStyleSheet(int)
{
    return QString();
}
