#pragma once

#include "core/error.h"

#include <QString>

struct PathResult {
    QString Path;
    Error Err;
};

// Linux: $XDG_CONFIG_HOME when it is absolute, else $HOME/.config.
// Windows: %APPDATA%. An error when neither can be determined.
PathResult userConfigDir();
// Linux: $HOME. Windows: %USERPROFILE%.
PathResult userHomeDir();
// fileName in the program's own folder under the configuration directory,
// where the settings, the analysis profile and the session log live.
PathResult programConfigFile(const QString& fileName);
// name in folder, with one separator between them however many folder
// ends with (a home directory may be given as "/home/user/"), in the
// platform's separators.
QString pathInFolder(const QString& folder, const QString& name);
