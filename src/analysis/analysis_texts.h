#pragma once

#include "core/never_destroyed.h"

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
    = QStringLiteral("High sensitivity: weak signals may become findings.");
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

inline const QString sweepSourceItem = QStringLiteral("Sweep producer");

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

// The names of the entries in their error messages.
inline const QString rangeStartEntryName = QStringLiteral("range start");
inline const QString rangeEndEntryName = QStringLiteral("range end");
inline const QString optionalValueEntryName = QStringLiteral("optional value");
// %1 is an entry name above, %2 the start of the entry's text. Each says
// what to enter, and behind "Not started: " each fits the status bar beside
// its widest status line in a window of the default size.
inline const QString entryEmptyFormat = QStringLiteral("%1 is empty; enter MHz, e.g. 2412.5.");
inline const QString entryNotNumberFormat
    = QStringLiteral("%1 \"%2\" is not a number; enter MHz, e.g. 2412.5.");
inline const QString entryNotFiniteFormat
    = QStringLiteral("%1 \"%2\" is not finite; enter MHz, e.g. 2412.5.");
inline const QString entryNegativeFormat
    = QStringLiteral("%1 \"%2\" is negative; enter MHz, e.g. 2412.5.");
inline const QString entryTooLargeFormat
    = QStringLiteral("%1 \"%2\" is too large; enter MHz, e.g. 2412.5.");
inline const QString entryNotPositiveFormat
    = QStringLiteral("%1 \"%2\" must be greater than 0 MHz.");
inline const QString wifiModeMessage
    = QStringLiteral("Wi-Fi mode: every scan is analysed as a frequency grid.");
inline const QString sweepModeMessage
    = QStringLiteral("Sweep mode: sweeps from the sweep producer are analysed.");
inline const QString channelDeviationMessage
    = QStringLiteral("A channel's average network level differs from its peak level.");

// ---- Analysis update, status line and indicator

// The status line: the level at the status percentile, the highest level,
// the occupied share and the processor load. Numbers are inserted already
// formatted.
inline const QString statusLineFormat
    = QStringLiteral("20th pct. %1 dBm \u00b7 Peak %2 dBm \u00b7 Occupied %3 \u00b7 CPU load %4");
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
inline const QString testAlertMessage = QStringLiteral("Test alert only: nothing was detected.");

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

// Column 3 of the findings table: the level with one decimal and its unit.
inline constexpr int findingLevelDecimals = 1;
inline const QString findingLevelUnit = QStringLiteral(" dBm");
inline const QString findingsMessage
    = QStringLiteral("Signals found in the latest sweep: see the findings table.");

// ---- Sweep callbacks, Start and Stop

// What the status bar shows for an error reported by the sweep producer.
inline const QString workerErrorFormat = QStringLiteral("Sweep producer error: %1");
// One text for both places it shows: when Start has just ticked option A
// (nothing started yet) and when a run has started.
inline const QString startNotice
    = QStringLiteral("Option A is on: Start saves the settings, logs the run, times CSV reports.");
inline const QString wifiModeStartNotice
    = QStringLiteral("In the Wi-Fi mode every scan is analysed: Start and Stop are not used.");
// The range and the optional-value errors: the error names its entry.
inline const QString entryErrorFormat = QStringLiteral("Not started: %1");
inline const QString auxSourceErrorFormat
    = QStringLiteral("Auxiliary source not started, the run goes on without it: %1");
inline const QString sessionStartEvent = QStringLiteral("start");
inline const QString sessionStopEvent = QStringLiteral("stop");

// ---- Profile

inline const QString defaultProfileText = QStringLiteral("Default analysis profile");
inline const QString defaultPeriodNames[3]
    = { QStringLiteral("Night"), QStringLiteral("Day"), QStringLiteral("Evening") };
inline const QString defaultPeriodBounds[3]
    = { QStringLiteral("00:00"), QStringLiteral("08:00"), QStringLiteral("18:00") };

// The profile file beside the settings file, and its keys in field order.
inline const QString analysisProfileFileName = QStringLiteral("analysis_profile.yaml");
inline const QString profileRangeStartKey = QStringLiteral("range_start_hz");
inline const QString profileRangeEndKey = QStringLiteral("range_end_hz");
inline const QString profileSliderKey = QStringLiteral("slider_value");
inline const QString profileScenarioParamKey = QStringLiteral("scenario_param");
inline const QString profileTextKey = QStringLiteral("profile_text");
inline const QString profileLevelThresholdKey = QStringLiteral("level_threshold_dbm");
inline const QString profileAutoExportKey = QStringLiteral("auto_export_minutes");
inline const QString profileOptionBKey = QStringLiteral("option_b");
inline const QString profileOptionAKey = QStringLiteral("option_a");
inline const QString profileOptionalEnabledKey = QStringLiteral("optional_value_enabled");
inline const QString profileOptionalValueKey = QStringLiteral("optional_value_hz");
inline const QString profilePeriodsKey = QStringLiteral("periods");
inline const QString profilePeriodNameKey = QStringLiteral("name");
inline const QString profilePeriodFromKey = QStringLiteral("from");
inline const QString profilePeriodToKey = QStringLiteral("to");
inline const QString profileWatchedChannelsKey = QStringLiteral("watched_channels");

inline const QString profileReadFailedFormat
    = QStringLiteral("cannot read the analysis profile: %1");
inline const QString profileDecodeFailedFormat
    = QStringLiteral("cannot decode the analysis profile %1: %2");
inline const QString profileWriteFailedFormat
    = QStringLiteral("cannot write the analysis profile %1: %2");
inline const QString profileKeptFormat
    = QStringLiteral("not replacing the analysis profile, which cannot be read: %1");
inline const QString profileSaveFailedFormat
    = QStringLiteral("The analysis profile was not saved: %1");
inline const QString profileNotMappingText
    = QStringLiteral("the analysis profile is not a mapping");
// %1 is a key.
inline const QString profileNotTextFormat = QStringLiteral("%1 is not a text");
inline const QString profileNotHzFormat
    = QStringLiteral("%1 is not a whole, non-negative number of Hz");
inline const QString profileNotIntegerFormat = QStringLiteral("%1 is not a whole number");
inline const QString profileNotNumberFormat = QStringLiteral("%1 is not a finite number");
inline const QString profileNotBoolFormat = QStringLiteral("%1 is not true or false");
inline const QString profileNotPeriodsFormat
    = QStringLiteral("%1 is not a list of mappings of texts");
inline const QString profileNotChannelsFormat = QStringLiteral("%1 is not a list of whole numbers");

// ---- Session log

// Beside the settings file. One line per start or stop: the time, the event,
// the range start and end in Hz, and the source.
inline const QString sessionLogFileName = QStringLiteral("analysis_sessions.log");
inline const QString sessionLogLineFormat = QStringLiteral("%1, %2, %3, %4, %5\n");

// ---- CSV report, image and PDF export

// Every export that fails for a reason it can name shows this with the reason.
inline const QString exportErrorFormat = QStringLiteral("Export failed: %1");
inline const QString exportCreateFailedFormat = QStringLiteral("cannot create %1: %2");
inline const QString exportWriteFailedFormat = QStringLiteral("cannot write %1: %2");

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
// The reason goes to the log, so the status bar keeps its fixed text.
inline const QString imageFailureLogFormat = QStringLiteral("The image could not be saved: %1");
inline const QString imageEncodeFailedText = QStringLiteral("the picture could not be encoded");

inline const QString pdfNamePattern = QStringLiteral("wifi-analysis-%1.pdf");
inline const QString pdfSuccessFormat = QStringLiteral("PDF saved to %1");
inline const QString pdfFailureText = QStringLiteral("The PDF could not be written.");
inline const QString pdfFailureLogFormat = QStringLiteral("The PDF could not be written: %1");
inline const QString pdfBeginFailedText = QStringLiteral("the document could not be started");

// ---- Waterfall and peak bars

inline const QString waterfallCaption = QStringLiteral("Waterfall (newest sweep on top)");
inline const QString peakBarsCaption = QStringLiteral("Peak level per channel");
inline const QString peakBarsEmptyText = QStringLiteral("No channel peaks yet");
// These tips hold only numbers and fixed words, so Qt never takes them for
// rich text.
inline const QString peakBarsTipFormat = QStringLiteral("Channel %1: %2 dBm");
inline const QString peakBarsNoLevelTipFormat = QStringLiteral("Channel %1: no level");

// ---- Simulated sweep producer

inline const QString producerNotStartedFormat
    = QStringLiteral("The simulated sweep producer could not start: %1");
// Sent by the producer's own thread.
inline const QString& simulatedSweepsStatus
    = neverDestroyed(QStringLiteral("Simulated sweeps: no sweeping hardware is attached."));
