#pragma once

#include "core/network.h"
#include "views/app.h"

void restartScanTimer(App& app);
void onScanTimerTimeout(App& app);
void startScan(App& app);
// The number of the scan that starts now; later scans get larger numbers.
quint64 nextScanNumber(App& app);
void scanWorker(ScannerRef scanner, App* app, quint64 scanNumber);
// Applies the result of the scan with that number unless a scan that started
// after it has been applied already; an older result would turn the views
// back in time.
void applyScanIfNewest(App& app, quint64 scanNumber, const NetworkList& networks);
void applyScanResults(App& app, const NetworkList& networks);
