#pragma once

#include "core/error.h"
#include "core/settings.h"
#include "store/yaml_writer.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct SettingsPathResult {
    QString Path;
    Error Err;
};

struct LoadedSettings {
    std::shared_ptr<Settings> Record; // null when none could be made
    QString Path; // empty when the folder is unknown
    Error Err;
};

inline const QString settingsFileName = QStringLiteral("settings.yaml");
inline const QString interfaceKey = QStringLiteral("interface");
inline const QString intervalKey = QStringLiteral("interval_ms");

SettingsPathResult settingsPath();
LoadedSettings loadSettings();
// Normalises the caller's record in place; null saves the defaults. A file
// in place that does not decode in full is kept beside it first (see
// keepUnreadableCopy), and one that cannot be read is not replaced.
Error saveSettings(Settings* record);

// Decodes YAML text into record: entries that are present replace its
// values, missing and unknown ones leave it as it is. Each entry is decoded
// on its own, so one that does not decode keeps the others. An interface
// name that no save could write within the read limit decodes all the same:
// saveSettings refuses to write it, so the file in place stays. The interval
// rule is not applied here.
Error decodeSettings(const QByteArray& yaml, Settings& record);
// The record as a YAML mapping, entries in field order; readable unless that
// would pass the read limit.
Error encodeSettings(
    const Settings& record, QByteArray* yaml, YamlLayout layout = YamlLayout::Readable);
