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

constexpr qint32 highValueFrom = 45;
constexpr qint32 lowValueUpTo = 5;
constexpr int channelComparisonScenario = 2;
constexpr int extendedMonitoringScenario = 1;

void onParamSliderChanged(AnalysisTab& tab, qint32 value)
{
    tab.ParamSliderLabel->setText(QString::asprintf(paramSliderLabelFormat, value));
    if (value >= highValueFrom)
        tab.StatusBar->showMessage(paramHighWarning);
    else if (value <= lowValueUpTo)
        tab.StatusBar->showMessage(paramLowWarning);
}

void onAnalysisBandChanged(AnalysisTab& tab)
{
    if (tab.WiFiMode)
        recomputeFromScan(tab);
}

void onQuickButton2Clicked(AnalysisTab& tab)
{
    applyRangePreset(tab, 0);
    tab.ScenarioCombo->setCurrentIndex(channelComparisonScenario);
}

void onQuickButton4Clicked(AnalysisTab& tab)
{
    applyRangePreset(tab, 0);
    tab.ScenarioCombo->setCurrentIndex(extendedMonitoringScenario);
    tab.OptionCheckB->setChecked(true);
}

// The page is the context of every connection, so none outlives the widgets.
void onClick(AnalysisTab& tab, QPushButton* button, void (*handler)(AnalysisTab&))
{
    AnalysisTab* record = &tab;
    QObject::connect(
        button, &QAbstractButton::clicked, tab.Page, [record, handler] { handler(*record); });
}

void onIndex(AnalysisTab& tab, QComboBox* combo, void (*handler)(AnalysisTab&, qint32))
{
    AnalysisTab* record = &tab;
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), tab.Page,
        [record, handler](int index) { handler(*record, index); });
}

} // namespace

void connectAnalysisHandlers(AnalysisTab& tab)
{
    onClick(tab, tab.StartButton, onAnalysisStart);
    onClick(tab, tab.StopButton, onAnalysisStop);
    onIndex(tab, tab.ModeCombo, [](AnalysisTab& t, qint32) { onAnalysisModeChanged(t); });
    onIndex(tab, tab.BandCombo, [](AnalysisTab& t, qint32) { onAnalysisBandChanged(t); });
    AnalysisTab* record = &tab;
    QObject::connect(tab.ParamSlider, &QAbstractSlider::valueChanged, tab.Page,
        [record](int value) { onParamSliderChanged(*record, value); });
    onIndex(tab, tab.RangePresetCombo, applyRangePreset);
    onClick(tab, tab.QuickButton1, [](AnalysisTab& t) { applyRangePreset(t, 0); });
    onClick(tab, tab.QuickButton2, onQuickButton2Clicked);
    onClick(tab, tab.QuickButton3, [](AnalysisTab& t) { applyRangePreset(t, 0); });
    onClick(tab, tab.QuickButton4, onQuickButton4Clicked);
    onClick(tab, tab.CsvButton, exportCsvReport);
    onClick(tab, tab.ImageButton, exportImageReport);
    onClick(tab, tab.PdfButton, exportPdfReport);
    onClick(tab, tab.AlertTestButton, showTestAlert);
}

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
    if (!tab.Callbacks)
        return;
    tab.SourceCombo->clear();
    tab.SourceCombo->addItem(sweepSourceItem);
    tab.SourceCombo->setEnabled(false);
}
