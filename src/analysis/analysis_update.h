/*
 * Takes one sweep through the tab's displays: analysisTick stores it, then feeds the waterfall,
 * channel peaks, status line and findings in that order, and ignores a sweep with an empty list.
 */
#pragma once

#include "analysis/sweep.h"

#include <QMap>
#include <QString>

struct AnalysisTab;

void analysisTick(AnalysisTab& tab, FrequencyList frequencies, LevelList levels);
void updateChannelPeaks(AnalysisTab& tab, const FrequencyList& frequencies, const LevelList& levels);
QMap<qint32, double> peakPerChannel(const FrequencyList& frequencies, const LevelList& levels);
void updateCpuLine(AnalysisTab& tab, const FrequencyList& frequencies, const LevelList& levels);
double levelPercentile(const LevelList& levels, double p);
void setIndicator(AnalysisTab& tab, const QString& text, const QString& colourName);
void showTestAlert(AnalysisTab& tab);
