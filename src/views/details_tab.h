#pragma once

#include "core/network.h"
#include "views/app.h"

class QWidget;

QWidget* buildDetailsTab(App& app, QWidget* parent);
void fillDetailsTable(App& app, const NetworkList& networks);
