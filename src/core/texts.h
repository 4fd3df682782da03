#pragma once

#include "core/never_destroyed.h"

#include <QString>

// Texts and formats that several areas share; each exists once, here. The
// ones that background tasks read are never destroyed.

// Titles the main window and names the program's folder under the user's
// configuration directory.
inline const QString programName = QStringLiteral("Wi-Fi Analyser");

// Shown instead of a channel or an extra value of 0.
inline const QString missingValueText = QStringLiteral("\u2013");

// Column headers shared by the networks table and the details table.
inline const QString ssidHeader = QStringLiteral("SSID");
inline const QString bssidHeader = QStringLiteral("BSSID");
inline const QString levelHeader = QStringLiteral("Level (dBm)");
inline const QString channelHeader = QStringLiteral("Channel");
inline const QString extraValueHeader = QStringLiteral("Extra");

// Tab labels, in tab order. The networks tab's label is also the header of
// its signal-bar column.
inline const QString radarTabLabel = QStringLiteral("Radar");
inline const QString networksTabLabel = QStringLiteral("Signal Strength");
inline const QString meterTabLabel = QStringLiteral("Signal Meter");
inline const QString channelGraphTabLabel = QStringLiteral("Channel Graph");
inline const QString channelLoadTabLabel = QStringLiteral("Channel Load");
inline const QString analysisTabLabel = QStringLiteral("Analysis");
inline const QString detailsTabLabel = QStringLiteral("Details");
inline const QString settingsTabLabel = QStringLiteral("Settings");
inline const QString infoTabLabel = QStringLiteral("Information");

// Band selection of the channel views: exactly "5" selects 5 GHz, the
// default key (three characters) 2.4 GHz.
inline const QString defaultBandKey = QStringLiteral("2.4");
inline const QString fiveGhzBandKey = QStringLiteral("5");
inline const QString band24Item = QStringLiteral("2.4 GHz");
inline const QString band5Item = QStringLiteral("5 GHz");

// The medium signal band's colour, also the analysis indicator's error colour.
inline const QString mediumSignalColorName = QStringLiteral("#e8a317");

// Date and time layouts: rows and lines inside files, and file names (only
// characters that every file system accepts).
inline const QString& rowTimestampLayout = neverDestroyed(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
inline const QString fileTimestampLayout = QStringLiteral("yyyyMMdd-HHmmss");

// First three column headers of the CSV scan log, shared by the analysis
// report.
inline const QString csvTimeHeader = QStringLiteral("time");
inline const QString csvAuxValueAHeader = QStringLiteral("aux_a");
inline const QString csvAuxValueBHeader = QStringLiteral("aux_b");

// Why scan logging cannot be switched on; also the logging switch's tool tip.
inline const QString& auxUnavailableMessage
    = neverDestroyed(QStringLiteral("No auxiliary reading source is available on this system."));

// Number formats shared by the tables, painted views, tool tips and files.
QString formatInteger(qint64 value);
QString formatExtraValue(qint32 value);
QString formatReading(double value);
QString formatFraction(double value);
