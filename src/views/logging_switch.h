#pragma once

#include "core/network.h"
#include "views/app.h"

void onLoggingToggled(App& app);
void logScanResults(App& app, const NetworkList& networks);
