#pragma once

#include "core/network.h"
#include "views/app.h"

class QWidget;

QWidget* buildMeterTab(App& app, QWidget* parent);
void updateMeterNetworks(App& app, const NetworkList& networks);
void applyMeterSelection(App& app);
