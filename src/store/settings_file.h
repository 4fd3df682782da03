#pragma once

#include "core/error.h"
#include "core/settings.h"

#include <QString>
#include <memory>

struct SettingsPathResult {
    QString Path;
    Error Err;
};

struct LoadedSettings {
    std::shared_ptr<Settings> Record;  // null when none could be made
    QString Path;                      // empty when the folder is unknown
    Error Err;
};

SettingsPathResult settingsPath();
LoadedSettings loadSettings();
// Normalises the caller's record in place; null saves the defaults.
Error saveSettings(Settings* record);
