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

// ---- Profile

inline const QString defaultProfileText = QStringLiteral("Default analysis profile");
inline const QString defaultPeriodNames[3] = {
    QStringLiteral("Night"), QStringLiteral("Day"), QStringLiteral("Evening")};
inline const QString defaultPeriodBounds[3] = {
    QStringLiteral("00:00"), QStringLiteral("08:00"), QStringLiteral("18:00")};

// ---- Session log

// ---- CSV report, image and PDF export

// ---- Waterfall and peak bars

inline const QString waterfallCaption = QStringLiteral("Waterfall (newest sweep on top)");
inline const QString peakBarsCaption = QStringLiteral("Peak level per channel");
inline const QString peakBarsEmptyText = QStringLiteral("No channel peaks yet");
// These tips hold only numbers and fixed words, so Qt never takes them for
// rich text.
inline const QString peakBarsTipFormat = QStringLiteral("Channel %1: %2 dBm");
inline const QString peakBarsNoLevelTipFormat = QStringLiteral("Channel %1: no level");

// ---- Simulated sweep producer
