#include "store/settings_file.h"

// Placeholder until the settings file lands.
SettingsPathResult settingsPath()
{
    return {QString(), Error::of(QStringLiteral("settings file not available yet"))};
}

LoadedSettings loadSettings()
{
    return {std::make_shared<Settings>(), QString(), Error::none()};
}

Error saveSettings(Settings*)
{
    return Error::of(QStringLiteral("settings file not available yet"));
}
