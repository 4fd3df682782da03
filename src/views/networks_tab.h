#pragma once

#include "core/network.h"
#include "views/app.h"

#include <QString>

class QWidget;

QWidget* buildNetworksTab(App& app, QWidget* parent);
void fillNetworksTable(App& app, const NetworkList& networks);
QString signalBarStyleSheet(int percentage);
