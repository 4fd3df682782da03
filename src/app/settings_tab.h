#pragma once

#include "core/error.h"
#include "views/app.h"

#include <QString>

class QWidget;

// Says what the listing program is, wherever the page names it.
inline const QString listingCompanionText = QStringLiteral("listing program");

inline const QString settingsIntroductionFormat = QStringLiteral(
    "Choose the Wi-Fi interface to scan and how often to scan. The networks are read by the "
    "%1 %2. A choice takes effect when you click \u201cSave and apply\u201d.");
inline const QString interfaceCaption = QStringLiteral("Wi-Fi interface:");
inline const QString refreshCaption = QStringLiteral("Refresh list");
inline const QString intervalCaption = QStringLiteral("Scan every:");
inline const QString settingsFilePrefix = QStringLiteral("Settings file: ");
inline const QString noSettingsPathText
    = QStringLiteral("none (the configuration folder could not be determined)");
inline const QString applyCaption = QStringLiteral("Save and apply");
inline const QString automaticInterfaceItem = QStringLiteral("Automatic (default interface)");
inline const QString missingInterfaceItemFormat = QStringLiteral("%1 (not found)");
inline const QString oneSecondText = QStringLiteral("1 second");
inline const QString wholeSecondsFormat = QStringLiteral("%1 seconds");
inline const QString fractionalSecondsFormat = QStringLiteral("%1 seconds");
inline const QString automaticStatusText = QStringLiteral("the default interface");
inline const QString configuredInterfaceFormat = QStringLiteral("interface \u201c%1\u201d");
// Listing program, companion text, interval text, interface part.
inline const QString settingsStatusFormat = QStringLiteral("%1 (%2) scans %4 every %3.");
// Listing program, companion text, missing name, interval text.
inline const QString missingInterfaceStatusFormat = QStringLiteral(
    "%1 (%2) scans the default interface every %4: the configured interface \u201c%3\u201d is "
    "not in the interface list.");
inline const QString buildListingFailureFormat
    = QStringLiteral("The interface list could not be read: %1");
inline const QString refreshListingFailureFormat
    = QStringLiteral("Refreshing the interface list failed: %1");
inline const QString refreshSuccessText = QStringLiteral("The interface list was refreshed.");
inline const QString applySuccessText = QStringLiteral("The settings were saved and applied.");
inline const QString applySaveFailureFormat
    = QStringLiteral("The settings are in force until the program ends, but were not saved: %1");
inline const QString listingFailureJoint
    = QStringLiteral(" The interface list could not be read: ");
inline const QString saveFailureLogFormat = QStringLiteral("Could not save the settings: %1");
inline const QString noScannerText
    = QStringLiteral("No scanner is available, so the settings cannot be changed.");

// The settings tab lives beside the refresh loop because applying the
// settings restarts the scan timer and starts a scan.
QWidget* buildSettingsTab(App& app, QWidget* parent);
// The program that the scanner runs, as the page names it.
QString listingProgramName();
void fillIntervalChoices(App& app);
QString formatInterval(qint32 ms);
// Runs the listing program through the current scanner and waits for it.
Error refreshInterfaceList(App& app);
QString selectedInterfaceName(const App& app);
qint32 selectedIntervalMs(const App& app);
void applySettings(App& app);
void updateSettingsStatus(App& app, const QString& message);
void onRefreshClicked(App& app);
void onApplySettingsClicked(App& app);
