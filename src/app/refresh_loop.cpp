#include "app/refresh_loop.h"

// Placeholder until the refresh loop lands.
void restartScanTimer(App&) {}
void onScanTimerTimeout(App&) {}
void startScan(App&) {}
void scanWorker(ScannerRef, App*) {}
void applyScanResults(App&, const NetworkList&) {}
