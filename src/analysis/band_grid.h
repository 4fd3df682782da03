#pragma once

#include "analysis/sweep.h"
#include "core/error.h"
#include "core/network.h"

#include <QMap>
#include <optional>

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

// The level of a band grid point that no network reaches, in dBm, and the
// divisor that spreads 256 points over a range so the last one lands on its end.
inline constexpr double gridFloorLevel = -100.0;
inline constexpr double gridDivisor = 255.0;

// The centre frequency of a Wi-Fi channel in Hz; 0 for channel 0 and below.
qint64 channelCenterHz(qint32 channel);
// The 20 MHz OFDM transmit mask: attenuation in dB at a distance from the
// channel centre in MHz (either side), none beyond 30 MHz.
std::optional<double> transmitMaskDb(double offsetMhz);

QMap<qint32, ChannelStat> groupByChannel(const NetworkList& networks);
void onAnalysisModeChanged(AnalysisTab& tab);
void recomputeFromScan(AnalysisTab& tab);
BandGrid buildBandGrid(const NetworkList& networks, const QString& bandText);
// An entry's text for a value in Hz: MHz with up to 6 decimals, trailing
// zeros dropped, so the value reads back exactly.
QString formatEntry(quint64 hz);
RangeInputs readRangeInputs(AnalysisTab& tab);
OptionalValueInput readOptionalValueInput(AnalysisTab& tab);
