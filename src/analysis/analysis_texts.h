#pragma once

#include <QString>

// Every text of the analysis tool, grouped by the part that shows it. Texts
// that other areas share (band items, CSV headers) live in core/texts.h.

// ---- Tab layout, controls and tool tips

// The both-bands item of the band choice; the band grid compares this text.
inline const QString bothBandsItem = QStringLiteral("Both bands");

inline const QString startButtonText = QStringLiteral("Start");
inline const QString stopButtonText = QStringLiteral("Stop");
inline const QString csvButtonText = QStringLiteral("Export CSV");
inline const QString imageButtonText = QStringLiteral("Export image");
inline const QString pdfButtonText = QStringLiteral("Export PDF");
inline const QString alertTestButtonText = QStringLiteral("Test alert");

// The range presets, in MHz (the entry unit), and the item that applies none.
inline const QString rangePreset1Item = QStringLiteral("2.4 GHz band");
inline const QString rangePreset2Item = QStringLiteral("5 GHz band");
inline const QString rangeCustomItem = QStringLiteral("Custom range");
inline const QString rangePreset1Start = QStringLiteral("2400");
inline const QString rangePreset1End = QStringLiteral("2485");
inline const QString rangePreset2Start = QStringLiteral("5150");
inline const QString rangePreset2End = QStringLiteral("5850");

inline const QString rangeStartPlaceholder = QStringLiteral("Start (MHz)");
inline const QString rangeEndPlaceholder = QStringLiteral("End (MHz)");
inline const QString optionalValuePlaceholder = QStringLiteral("Value (MHz)");

inline const QString paramSliderInitialText = QStringLiteral("Sensitivity");
// printf-style, one integer.
inline const char* const paramSliderLabelFormat = "Sensitivity: %d";
inline const QString paramHighWarning
    = QStringLiteral("High sensitivity: weak signals may be reported as findings.");
inline const QString paramLowWarning
    = QStringLiteral("Low sensitivity: only very strong signals will be reported.");

inline const QString optionACaption = QStringLiteral("Option A");
inline const QString optionBCaption = QStringLiteral("Option B");
inline const QString auxSourceCaption = QStringLiteral("Use auxiliary source");
inline const QString optionalValueCaption = QStringLiteral("Optional value");

// The mode choice: the default mode analyses the producer's sweeps.
inline const QString sweepModeItem = QStringLiteral("Sweeps");
inline const QString wifiModeItem = QStringLiteral("Wi-Fi");

inline const QString scenarioItems[4]
    = { QStringLiteral("Standard"), QStringLiteral("Extended monitoring"),
          QStringLiteral("Channel comparison"), QStringLiteral("Regular monitoring") };

inline const QString quickButton1Text = QStringLiteral("2.4 GHz range");
inline const QString quickButton2Text = QStringLiteral("Compare channels");
inline const QString quickButton3Text = QStringLiteral("Reset range");
inline const QString quickButton4Text = QStringLiteral("Extended run");

inline const QString sweepSourceItem = QStringLiteral("Background sweep producer");

// The badge's state at construction.
inline const QString idleIndicatorText = QStringLiteral("Idle");
inline const QString idleIndicatorColorName = QStringLiteral("#4caf50");

inline const QString findingsHeaders[7] = { QStringLiteral("Title"), QStringLiteral("Kind"),
    QStringLiteral("Frequency"), QStringLiteral("Level (dBm)"), QStringLiteral("Occupancy"),
    QStringLiteral("Score"), QStringLiteral("Note") };
inline const QString findingsTableToolTip = QStringLiteral(
    "Signals that stood out in recent sweeps. A finding seen again is updated in place.");
inline const QString statusLabelInitialText = QStringLiteral("No sweep analysed yet.");
inline const QString profileLoadFailedMessage
    = QStringLiteral("Analysis profile could not be loaded: %1");

inline const QString startToolTip = QStringLiteral(
    "Check the range and parameters, save them and start a run (default mode only).");
inline const QString stopToolTip = QStringLiteral("End the current run.");
inline const QString paramSliderToolTip = QStringLiteral("Sensitivity of the analysis, 0 to 50.");
inline const QString optionAToolTip = QStringLiteral("Must be ticked before a run can start.");
inline const QString optionBToolTip = QStringLiteral("Stored with the parameters of a run.");
inline const QString auxSourceToolTip
    = QStringLiteral("Read the auxiliary source during a run (not available on this system).");
inline const QString optionalValueCheckToolTip
    = QStringLiteral("Store the optional value with the parameters of a run.");
inline const QString optionalValueEditToolTip
    = QStringLiteral("The optional value in MHz; must be greater than 0.");
inline const QString modeToolTip = QStringLiteral(
    "Sweeps: analyse the sweep producer's sweeps. Wi-Fi: analyse every network scan.");
inline const QString bandToolTip = QStringLiteral("The band that the Wi-Fi mode analyses.");
inline const QString scenarioToolTip = QStringLiteral(
    "What a run does: Channel comparison compares each channel's networks with its peak.");
inline const QString csvToolTip = QStringLiteral(
    "Write the latest sweep, peaks and findings to a CSV file in your home folder.");
inline const QString imageToolTip
    = QStringLiteral("Save a picture of this tab in your home folder.");
inline const QString pdfToolTip
    = QStringLiteral("Save a picture of this tab as a PDF document in your home folder.");
inline const QString alertTestToolTip
    = QStringLiteral("Show the alert badge, to check that it can be seen.");

// ---- Mode, band grid and entries

inline const QString wifiModeMessage
    = QStringLiteral("Wi-Fi mode: every scan is analysed as a frequency grid.");
inline const QString sweepModeMessage
    = QStringLiteral("Sweep mode: sweeps from the sweep producer are analysed.");
inline const QString channelDeviationMessage
    = QStringLiteral("A channel's average network level differs from its peak level.");

// ---- Analysis update, status line and indicator

// ---- Findings

// ---- Sweep callbacks, Start and Stop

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

inline const QString simulatedSweepsStatus
    = QStringLiteral("Simulated sweeps: no sweeping hardware is attached.");
