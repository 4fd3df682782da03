/*
 * Turns the stored settings into the record and the scanner that the program runs with.
 * selectInterface reads the interface name from the record that loadAppSettings installs, so
 * loading has to come first; with no record it creates a default one, which means automatic.
 */
#include "app/startup_settings.h"

#include "core/text_rules.h"
#include "platform/line_logger.h"
#include "scan/command_scanner.h"
#include "store/settings_file.h"

inline const QString settingsFailureMessage
    = QStringLiteral("Settings file problem, continuing with defaults where needed: ");

void loadAppSettings(App& app)
{
    LoadedSettings loaded = loadSettings();
    if (loaded.Err)
        logLine(settingsFailureMessage + loaded.Err.Message);
    // The record is judged apart from the error, so whatever a failed load still delivers is kept.
    std::shared_ptr<Settings> record = loaded.Record;
    if (!record)
        record = std::make_shared<Settings>();
    else if (record->IntervalMs < minimumIntervalMs)
        record->IntervalMs = defaultIntervalMs;
    app.Settings = record;
    app.SettingsPath = loaded.Path;
}

static bool listingHas(const QVector<WlanInterface>& interfaces, const QString& name)
{
    for (const WlanInterface& entry : interfaces) {
        if (entry.Name == name)
            return true;
    }
    return false;
}

void selectInterface(App& app)
{
    app.MissingInterface.clear();
    if (!app.Settings)
        app.Settings = std::make_shared<Settings>();
    const QString name = trimmedView(app.Settings->Interface).toString();
    ScannerRef scanner = std::make_shared<CommandScanner>(name);
    if (!name.isEmpty()) {
        // Only a named interface costs a listing, and the caller waits for it.
        const InterfacesResult listing = scanner->Interfaces();
        // An unreadable listing proves nothing about the interface, so the
        // user's choice stays in use.
        if (!listing.Err && !listingHas(listing.Interfaces, name)) {
            app.MissingInterface = name;
            scanner = std::make_shared<CommandScanner>(QString());
        }
    }
    // Assigned once the choice is final, so app never holds the scanner of a missing interface.
    app.Scanner = scanner;
}
