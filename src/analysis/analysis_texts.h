#pragma once

#include <QString>

// Every text of the analysis tool, grouped by the part that shows it. Texts
// that other areas share (band items, CSV headers) live in core/texts.h.

// ---- Tab layout, controls and tool tips

// The both-bands item of the band choice; the band grid compares this text.
inline const QString bothBandsItem = QStringLiteral("Both bands");

// ---- Mode, band grid and entries

// ---- Analysis update, status line and indicator

// ---- Findings

// ---- Sweep callbacks, Start and Stop

// One text for both places it shows: when Start has just ticked option A
// (nothing started yet) and when a run has started.
inline const QString startNotice = QStringLiteral(
    "Option A is ticked. Start saves the parameters, logs the run and starts the timed CSV report.");
inline const QString wifiModeStartNotice = QStringLiteral(
    "Start and Stop are not used in the Wi-Fi mode: every scan is analysed as it arrives.");
inline const QString rangeErrorFormat = QStringLiteral("Frequency range not valid: %1");
inline const QString optionalValueErrorFormat = QStringLiteral("Optional value not valid: %1");
inline const QString auxSourceErrorFormat
    = QStringLiteral("Auxiliary source not started, the run goes on without it: %1");
inline const QString sessionStartEvent = QStringLiteral("start");
inline const QString sessionStopEvent = QStringLiteral("stop");

// ---- Profile

inline const QString defaultProfileText = QStringLiteral("Default analysis profile");
inline const QString defaultPeriodNames[3] = {
    QStringLiteral("Night"), QStringLiteral("Day"), QStringLiteral("Evening")};
inline const QString defaultPeriodBounds[3] = {
    QStringLiteral("00:00"), QStringLiteral("08:00"), QStringLiteral("18:00")};

// ---- Session log

// ---- CSV report, image and PDF export

// ---- Waterfall and peak bars

// ---- Simulated sweep producer
