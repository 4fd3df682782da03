#pragma once

#include "views/app.h"

class QWidget;

// The settings tab lives beside the refresh loop because applying the
// settings restarts the scan timer and starts a scan.
QWidget* buildSettingsTab(App& app, QWidget* parent);
void applySettings(App& app);
