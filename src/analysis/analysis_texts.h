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

// Every export that fails for a reason it can name shows this with the reason.
inline const QString exportErrorFormat = QStringLiteral("Export failed: %1");
inline const QString exportCreateFailedFormat = QStringLiteral("cannot create %1: %2");
inline const QString exportWriteFailedFormat = QStringLiteral("cannot write %1: %2");
inline const QString exportCloseFailedFormat = QStringLiteral("cannot close %1: %2");

inline const QString csvReportNamePattern = QStringLiteral("wifi-analysis-%1.csv");
inline const QString csvReportSuccessFormat = QStringLiteral("CSV report saved to %1");
inline const QString csvKindHeader = QStringLiteral("kind");
inline const QString csvItemHeader = QStringLiteral("item");
inline const QString csvFrequencyHeader = QStringLiteral("frequency_hz");
inline const QString csvLevelHeader = QStringLiteral("level_dbm");
inline const QString sweepPointKindText = QStringLiteral("point");
inline const QString findingKindText = QStringLiteral("finding");
// The item cell of every sweep-point record.
inline const QString sweepPointItemText = QStringLiteral("sweep");
inline const QString channelCellFormat = QStringLiteral("ch %1");

inline const QString imageNamePattern = QStringLiteral("wifi-analysis-%1.png");
inline const QString imageSuccessFormat = QStringLiteral("Image saved to %1");
inline const QString imageFailureText = QStringLiteral("The image could not be saved.");

inline const QString pdfNamePattern = QStringLiteral("wifi-analysis-%1.pdf");
inline const QString pdfSuccessFormat = QStringLiteral("PDF saved to %1");
inline const QString pdfFailureText = QStringLiteral("The PDF could not be written.");

// ---- Waterfall and peak bars

// ---- Simulated sweep producer
