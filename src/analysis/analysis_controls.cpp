/*
 * Connects the buttons, combo boxes and slider of the analysis page to their handlers. Each signal
 * reaches a small lambda that holds a pointer to the AnalysisTab record and passes it to a plain
 * function. The handlers keep no state of their own: they work on the record and its widgets. The
 * preset combo and the quick buttons share applyRangePreset, which fills in the range fields. Page
 * and the connected widgets must exist before connectAnalysisHandlers is called.
 */
#include "analysis/analysis_controls.h"

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/analysis_update.h"
#include "analysis/band_grid.h"
#include "analysis/csv_report.h"
#include "analysis/page_exports.h"
#include "analysis/sweep_callbacks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>

namespace {

// Both limits are inclusive: 45 already counts as high and 5 still counts as low.
constexpr qint32 highValueFrom = 45;
constexpr qint32 lowValueUpTo = 5;
// These are positions in ScenarioCombo, so they must follow any change in the order of its items.
constexpr int channelComparisonScenario = 2;
constexpr int extendedMonitoringScenario = 1;

// The label follows every change, but from 6 to 44 the status bar is left as it was.
void onParamSliderChanged(AnalysisTab& tab, qint32 value)
{
    tab.ParamSliderLabel->setText(QString::asprintf(paramSliderLabelFormat, value));
    if (value >= highValueFrom)
        tab.StatusBar->showMessage(paramHighWarning);
    else if (value <= lowValueUpTo)
        tab.StatusBar->showMessage(paramLowWarning);
}

void onAnalysisStartClicked(AnalysisTab& tab)
{
    onAnalysisStart(tab);
}

void onAnalysisStopClicked(AnalysisTab& tab)
{
    onAnalysisStop(tab);
}

void onAnalysisModeComboChanged(AnalysisTab& tab, qint32)
{
    onAnalysisModeChanged(tab);
}

// The new index is not needed here. Outside WiFiMode a change of band starts no recomputation.
void onAnalysisBandChanged(AnalysisTab& tab, qint32)
{
    if (tab.WiFiMode)
        recomputeFromScan(tab);
}

void onRangePresetChanged(AnalysisTab& tab, qint32 index)
{
    applyRangePreset(tab, index);
}

void onQuickButton1Clicked(AnalysisTab& tab)
{
    applyRangePreset(tab, 0);
}

// Writes the first preset straight into the range fields, so the selection in RangePresetCombo
// does not move with it.
void onQuickButton2Clicked(AnalysisTab& tab)
{
    applyRangePreset(tab, 0);
    tab.ScenarioCombo->setCurrentIndex(channelComparisonScenario);
}

// Deliberately the same as the first quick button.
void onQuickButton3Clicked(AnalysisTab& tab)
{
    applyRangePreset(tab, 0);
}

void onQuickButton4Clicked(AnalysisTab& tab)
{
    applyRangePreset(tab, 0);
    tab.ScenarioCombo->setCurrentIndex(extendedMonitoringScenario);
    // Sets the option rather than toggling it, so a second click leaves it checked.
    tab.OptionCheckB->setChecked(true);
}

void onCsvExportClicked(AnalysisTab& tab)
{
    exportCsvReport(tab);
}

void onImageExportClicked(AnalysisTab& tab)
{
    exportImageReport(tab);
}

void onPdfExportClicked(AnalysisTab& tab)
{
    exportPdfReport(tab);
}

void onAlertTestClicked(AnalysisTab& tab)
{
    showTestAlert(tab);
}

// The page is the context of every connection, so none outlives the widgets.
void onClick(AnalysisTab& tab, QPushButton* button, void (*handler)(AnalysisTab&))
{
    // The lambda keeps this address, so the record must stay in place for as long as the page
    // exists.
    AnalysisTab* record = &tab;
    QObject::connect(
        button, &QAbstractButton::clicked, tab.Page, [record, handler] { handler(*record); });
}

void onIndex(AnalysisTab& tab, QComboBox* combo, void (*handler)(AnalysisTab&, qint32))
{
    AnalysisTab* record = &tab;
    // Names the int version of the signal, which is overloaded in Qt 5. The index can be -1 when
    // the combo is emptied, and handlers have to cope with that.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), tab.Page,
        [record, handler](int index) { handler(*record, index); });
}

} // namespace

// Meant to run once for each page: a second call would add a second set of connections, and each
// click would then run its handler twice. Values set on the widgets before this call do not reach
// the handlers.
void connectAnalysisHandlers(AnalysisTab& tab)
{
    onClick(tab, tab.StartButton, onAnalysisStartClicked);
    onClick(tab, tab.StopButton, onAnalysisStopClicked);
    onIndex(tab, tab.ModeCombo, onAnalysisModeComboChanged);
    onIndex(tab, tab.BandCombo, onAnalysisBandChanged);
    AnalysisTab* record = &tab;
    QObject::connect(tab.ParamSlider, &QAbstractSlider::valueChanged, tab.Page,
        [record](int value) { onParamSliderChanged(*record, value); });
    onIndex(tab, tab.RangePresetCombo, onRangePresetChanged);
    onClick(tab, tab.QuickButton1, onQuickButton1Clicked);
    onClick(tab, tab.QuickButton2, onQuickButton2Clicked);
    onClick(tab, tab.QuickButton3, onQuickButton3Clicked);
    onClick(tab, tab.QuickButton4, onQuickButton4Clicked);
    onClick(tab, tab.CsvButton, onCsvExportClicked);
    onClick(tab, tab.ImageButton, onImageExportClicked);
    onClick(tab, tab.PdfButton, onPdfExportClicked);
    onClick(tab, tab.AlertTestButton, onAlertTestClicked);
}

// Any index other than 0 or 1, including the -1 of an empty combo, leaves both fields as they are.
void applyRangePreset(AnalysisTab& tab, qint32 index)
{
    if (index == 0) {
        tab.RangeStartEdit->setText(rangePreset1Start);
        tab.RangeEndEdit->setText(rangePreset1End);
    } else if (index == 1) {
        tab.RangeStartEdit->setText(rangePreset2Start);
        tab.RangeEndEdit->setText(rangePreset2End);
    }
}

void fillSourceCombo(AnalysisTab& tab)
{
    // Without callbacks the combo keeps its items and its enabled state.
    if (!tab.Callbacks)
        return;
    // Emptied first, so that calling this again still leaves a single entry. With nothing to
    // choose between, the combo is then disabled.
    tab.SourceCombo->clear();
    tab.SourceCombo->addItem(sweepSourceItem);
    tab.SourceCombo->setEnabled(false);
}
