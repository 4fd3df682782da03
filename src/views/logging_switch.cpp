#include "views/logging_switch.h"

// Placeholder until the logging switch lands.
void onLoggingToggled(App&) {}
void logScanResults(App&, const NetworkList&) {}
