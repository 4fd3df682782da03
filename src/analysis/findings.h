/*
 * Declares how an analysis tab takes in a sweep: recordSweepAndDetect receives the tab with the
 * sweep's lists, the detecting functions work on sweeps, levels and history without a tab, and
 * mergeFinding and refreshFindingsTable take the tab again.
 */
#pragma once

#include "analysis/finding.h"
#include "analysis/sweep.h"

#include <QVector>
#include <utility>

struct AnalysisTab;

void recordSweepAndDetect(AnalysisTab& tab, const FrequencyList& frequencies, const LevelList& levels);
QVector<Finding> detectFindings(const Sweep& sweep, const QVector<LevelList>& history,
    const FrequencyList& frequencies);
std::pair<bool, double> peakExcessScore(const LevelList& levels);
std::pair<bool, qint32> peakBinAboveMean(const LevelList& levels);
QVector<qint32> transientPeakBins(const QVector<LevelList>& history);
double occupancyAboveMean(const QVector<LevelList>& history, const LevelList& levels);
void mergeFinding(AnalysisTab& tab, Finding finding);
void refreshFindingsTable(AnalysisTab& tab);
