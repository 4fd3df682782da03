#pragma once

#include "views/app.h"

// Puts the stored settings into app, with defaults when the file is unusable.
void loadAppSettings(App& app);
// Installs the scanner for the configured interface, or for the default
// interface when the listing does not contain it.
void selectInterface(App& app);
