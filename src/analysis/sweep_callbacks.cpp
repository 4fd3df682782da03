#include "analysis/sweep_callbacks.h"

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/analysis_update.h"
#include "analysis/findings.h"
#include "core/texts.h"
#include "platform/tasks.h"

#include <QStatusBar>
#include <utility>

void newAnalysisCallbacks(AnalysisTab& tab)
{
    auto callbacks = std::make_shared<AnalysisWorkerCallbacks>();
    // The tab lives as long as the program, so the slots hold it by address.
    AnalysisTab* held = &tab;
    callbacks->OnSweep = [held](FrequencyList frequencies, LevelList levels) {
        postWorkerSweep(held, std::move(frequencies), std::move(levels));
    };
    callbacks->OnFinding = [held](Finding finding) { postWorkerFinding(held, finding); };
    callbacks->OnStatus = [held](QString text) { postWorkerStatus(held, text); };
    callbacks->OnError = [held](Error error) { postWorkerError(held, error); };
    tab.Callbacks = std::move(callbacks);
}

void postWorkerSweep(AnalysisTab* tab, FrequencyList frequencies, LevelList levels)
{
    // The lists move into the packed function and on into the tab, which
    // keeps them as its latest sweep: the data changes owner and is never
    // copied. A producer that kept its own handle detaches on its next
    // change, so nothing here refers to memory the producer still writes.
    runOnGuiThread(
        [tab, frequencies = std::move(frequencies), levels = std::move(levels)]() mutable {
            applyWorkerSweepOnGui(*tab, std::move(frequencies), std::move(levels));
        });
}

void postWorkerFinding(AnalysisTab* tab, const Finding& finding)
{
    runOnGuiThread([tab, finding]() { applyWorkerFindingOnGui(*tab, finding); });
}

void postWorkerStatus(AnalysisTab* tab, const QString& text)
{
    runOnGuiThread([tab, text]() { showWorkerStatus(*tab, text); });
}

void postWorkerError(AnalysisTab* tab, const Error& error)
{
    runOnGuiThread([tab, error]() { showWorkerError(*tab, error); });
}

void applyWorkerSweepOnGui(AnalysisTab& tab, FrequencyList frequencies, LevelList levels)
{
    // The Wi-Fi mode analyses each scan. A producer's sweep between two scans
    // would replace the scan's bars, waterfall row and findings with its own,
    // so the producer goes on and its sweeps count again once the default
    // mode is back.
    if (tab.WiFiMode)
        return;
    analysisTick(tab, std::move(frequencies), std::move(levels));
}

void applyWorkerFindingOnGui(AnalysisTab& tab, const Finding& finding)
{
    mergeFinding(tab, finding);
}

// QStatusBar draws its message with QPainter::drawText, never as rich text,
// so a producer's text shows exactly as sent.
void showWorkerStatus(AnalysisTab& tab, const QString& text)
{
    tab.StatusBar->showMessage(text);
}

void showWorkerError(AnalysisTab& tab, const Error& error)
{
    tab.StatusBar->showMessage(workerErrorFormat.arg(error.Message));
    setIndicator(tab, errorIndicatorText, mediumSignalColorName);
}
