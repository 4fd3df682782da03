/*
 * Carries out Start and Stop of an analysis run. Start makes its checks first, and each one that
 * fails shows a message and returns before the profile, the buttons or the session log change.
 * Stop works from what Start left in the tab: the export timer and the function that ends the
 * auxiliary source.
 */
#include "analysis/analysis_profile.h"
#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/band_grid.h"
#include "analysis/session_log.h"
#include "analysis/sweep_callbacks.h"
#include "store/aux_source.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

// A run of the default mode is bookkeeping around the parameters: the
// sweeps themselves come from the producer, which Start and Stop leave alone.

void onAnalysisStart(AnalysisTab& tab)
{
    if (tab.WiFiMode) {
        tab.StatusBar->showMessage(wifiModeStartNotice);
        return;
    }
    const RangeInputs range = readRangeInputs(tab);
    if (range.Err) {
        tab.StatusBar->showMessage(entryErrorFormat.arg(range.Err.Message));
        return;
    }
    // A bad entry beside an unticked box does not hold up the start.
    if (tab.OptionalValueCheck->isChecked()) {
        const OptionalValueInput optional = readOptionalValueInput(tab);
        if (optional.Err) {
            tab.StatusBar->showMessage(entryErrorFormat.arg(optional.Err.Message));
            return;
        }
    }
    // With the box unticked, this click only ticks it and shows the notice. The next Start begins
    // the run.
    if (!tab.OptionCheckA->isChecked()) {
        tab.StatusBar->showMessage(startNotice);
        tab.OptionCheckA->setChecked(true);
        return;
    }
    // The scenario comes first: it may tick OptionCheckB and set the export minutes, which the
    // next call reads and saves.
    applyScenarioToProfile(tab);
    storeProfileFromControls(tab, range.Start, range.End);
    tab.StartButton->setEnabled(false);
    tab.StopButton->setEnabled(true);
    appendSessionLog(tab, sessionStartEvent, range.Start, range.End);
    if (tab.AuxSourceCheck->isChecked()) {
        AuxStartResult started = startAuxSource(auxManager());
        if (started.Err) {
            tab.StatusBar->showMessage(auxSourceErrorFormat.arg(started.Err.Message));
            tab.AuxSourceCheck->setChecked(false);
        } else {
            tab.AuxHandle = started.Handle;
            tab.AuxStop = started.Stop;
        }
    }
    startAutoExportTimer(tab);
    postStartStatusText(tab);
}

void postStartStatusText(AnalysisTab& tab)
{
    tab.StatusBar->showMessage(startNotice);
    if (tab.Callbacks && tab.Callbacks->OnBusy)
        tab.Callbacks->OnBusy(false);
}

void onAnalysisStop(AnalysisTab& tab)
{
    tab.StartButton->setEnabled(true);
    tab.StopButton->setEnabled(false);
    if (tab.AutoExportTimer != nullptr)
        tab.AutoExportTimer->stop();
    appendSessionLog(tab, sessionStopEvent, 0, 0);
    // Set only after a successful start of the source. Clearing it keeps a later Stop from ending
    // the same source twice.
    if (tab.AuxStop) {
        tab.AuxStop();
        tab.AuxStop = nullptr;
        tab.AuxHandle.reset();
    }
}
