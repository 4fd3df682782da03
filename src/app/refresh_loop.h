#pragma once

#include "core/network.h"
#include "views/app.h"

void restartScanTimer(App& app);
void onScanTimerTimeout(App& app);
void startScan(App& app);
void scanWorker(ScannerRef scanner, App* app);
void applyScanResults(App& app, const NetworkList& networks);
