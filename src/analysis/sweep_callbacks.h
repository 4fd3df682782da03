#pragma once

#include "analysis/finding.h"
#include "analysis/sweep.h"
#include "core/error.h"

#include <QString>
#include <functional>
#include <memory>

struct AnalysisTab;

// The slots through which a sweep producer delivers its results. Each set
// slot may be called from any thread but the GUI thread and blocks until the
// GUI thread has done the work. A producer checks that a slot is set before
// calling it.
struct AnalysisWorkerCallbacks {
    std::function<void(FrequencyList, LevelList)> OnSweep;
    std::function<void(Finding)> OnFinding;
    std::function<void(QString)> OnStatus;
    std::function<void()> OnReserved;
    std::function<void(Error)> OnError;
    std::function<void(bool)> OnBusy;
};

void newAnalysisCallbacks(AnalysisTab& tab);

void postWorkerSweep(AnalysisTab* tab, FrequencyList frequencies, LevelList levels);
void postWorkerFinding(AnalysisTab* tab, const Finding& finding);
void postWorkerStatus(AnalysisTab* tab, const QString& text);
void postWorkerError(AnalysisTab* tab, const Error& error);

void applyWorkerSweepOnGui(AnalysisTab& tab, FrequencyList frequencies, LevelList levels);
void applyWorkerFindingOnGui(AnalysisTab& tab, const Finding& finding);
void showWorkerStatus(AnalysisTab& tab, const QString& text);
void showWorkerError(AnalysisTab& tab, const Error& error);

void onAnalysisStart(AnalysisTab& tab);
void onAnalysisStop(AnalysisTab& tab);
void postStartStatusText(AnalysisTab& tab);
