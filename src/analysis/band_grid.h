#pragma once

#include "analysis/sweep.h"
#include "core/error.h"
#include "core/network.h"

#include <QMap>

struct AnalysisTab;

struct ChannelStat {
    qint32 Channel = 0;
    double AvgLevel = 0;
    qint32 Count = 0;
};

struct BandGrid {
    FrequencyList Frequencies;
    LevelList Levels;
};

struct RangeInputs {
    quint64 Start = 0;
    quint64 End = 0;
    Error Err;
};

struct OptionalValueInput {
    quint64 Value = 0;
    Error Err;
};

QMap<qint32, ChannelStat> groupByChannel(const NetworkList& networks);
void onAnalysisModeChanged(AnalysisTab& tab);
void recomputeFromScan(AnalysisTab& tab);
BandGrid buildBandGrid(const NetworkList& networks, const QString& bandText);
// An entry's text for a value in Hz: MHz with up to 6 decimals, trailing
// zeros dropped, so the value reads back exactly.
QString formatEntry(quint64 hz);
RangeInputs readRangeInputs(AnalysisTab& tab);
OptionalValueInput readOptionalValueInput(AnalysisTab& tab);
