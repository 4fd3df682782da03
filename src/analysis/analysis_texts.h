#pragma once

#include <QString>

// Every text of the analysis tool, grouped by the part that shows it. Texts
// that other areas share (band items, CSV headers) live in core/texts.h.

// ---- Tab layout, controls and tool tips

// The both-bands item of the band choice; the band grid compares this text.
inline const QString bothBandsItem = QStringLiteral("Both bands");

// ---- Mode, band grid and entries

// ---- Analysis update, status line and indicator

// The status line: the level at the status percentile, the highest level,
// the occupied share and the processor load. Numbers are inserted already
// formatted.
inline const QString statusLineFormat
    = QStringLiteral("20th percentile: %1 dBm   Peak: %2 dBm   Occupied: %3   Processor load: %4");
// Shown for the processor load when the sampler gives no value.
inline const QString loadPlaceholder = QStringLiteral("n/a");

inline const QString idleIndicatorText = QStringLiteral("Idle");
inline const QString alertIndicatorText = QStringLiteral("Alert");
inline const QString testAlertIndicatorText = QStringLiteral("Test alert");
inline const QString errorIndicatorText = QStringLiteral("Error");
// Badge backgrounds; the error colour is mediumSignalColorName (core/texts.h).
inline const QString idleIndicatorColorName = QStringLiteral("#d9d9d9");
inline const QString alertIndicatorColorName = QStringLiteral("#c62828");
// Badge text on light and on dark backgrounds.
inline const QString lightBackgroundForeground = QStringLiteral("#1a1a1a");
inline const QString darkBackgroundForeground = QStringLiteral("#ffffff");
// Background colour name, then foreground colour name.
inline const QString indicatorStyleTemplate = QStringLiteral(
    "QLabel { background-color: %1; color: %2; border-radius: 4px; padding: 2px 8px; }");
inline const QString testAlertMessage
    = QStringLiteral("Test alert: this is how an alert looks. Nothing was detected.");

// ---- Findings

// Title formats of the three checks; each takes a frequency in Hz as an
// unsigned 64-bit number. The title is a finding's key, so the texts differ.
inline const char* const excessTitleFormat = "Level excess at %llu Hz";
inline const char* const strongPointTitleFormat = "Strong point at %llu Hz";
inline const char* const unstablePeakTitleFormat = "Unstable peak at %llu Hz";

inline const QString excessNote = QStringLiteral("Highest level stands far above the sweep mean");
inline const QString strongPointNote = QStringLiteral("One point stands far above the sweep mean");
inline const QString unstablePeakNote
    = QStringLiteral("The strongest point moves between recent sweeps");

// Names of kinds 1 to 6, then the name shown for any other kind.
inline const QString findingKindNames[6] = {
    QStringLiteral("Level excess"),
    QStringLiteral("Strong point"),
    QStringLiteral("Unstable peak"),
    QStringLiteral("Carrier"),
    QStringLiteral("Wideband signal"),
    QStringLiteral("Interference"),
};
inline const QString otherFindingKindName = QStringLiteral("Other");

// Column 3 of the findings table.
inline const char* const findingLevelFormat = "%.1f dBm";
inline const QString findingsMessage
    = QStringLiteral("Signals found in the latest sweep: see the findings table.");

// ---- Sweep callbacks, Start and Stop

// What the status bar shows for an error reported by the sweep producer.
inline const QString workerErrorFormat = QStringLiteral("Sweep producer error: %1");

// ---- Profile

inline const QString defaultProfileText = QStringLiteral("Default analysis profile");
inline const QString defaultPeriodNames[3]
    = { QStringLiteral("Night"), QStringLiteral("Day"), QStringLiteral("Evening") };
inline const QString defaultPeriodBounds[3]
    = { QStringLiteral("00:00"), QStringLiteral("08:00"), QStringLiteral("18:00") };

// ---- Session log

// ---- CSV report, image and PDF export

// ---- Waterfall and peak bars

// ---- Simulated sweep producer
