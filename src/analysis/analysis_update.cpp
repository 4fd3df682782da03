#include "analysis/analysis_update.h"

#include "analysis/analysis_profile.h"
#include "analysis/analysis_scales.h"
#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/findings.h"
#include "analysis/frequency_format.h"
#include "analysis/peak_bars.h"
#include "analysis/waterfall.h"
#include "core/fixed_format.h"
#include "core/level_scale.h"
#include "core/texts.h"
#include "platform/processor_load.h"

#include <QColor>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

namespace {

// The status line's low percentile: the level that most of the band stays
// above, a rough noise floor. The status-line text names it.
constexpr double statusPercentile = 0.2;
// Backgrounds at least this light get the dark foreground.
constexpr int lightBackgroundLightness = 140;

// Channel edges in MHz.
constexpr quint64 band24FirstMhz = 2412;
constexpr quint64 band24LastMhz = 2484;
constexpr quint64 band24BaseMhz = 2407;
constexpr quint64 channel14Mhz = 2484;
constexpr qint32 channel14 = 14;
constexpr quint64 band5FirstMhz = 5000;
constexpr quint64 band5LastMhz = 5895;
constexpr quint64 channelSpacingMhz = 5;
constexpr quint64 hzPerMhz = 1000000;

// 0 for a frequency outside both bands (and for 5000 to 5004 MHz).
qint32 channelOfMhz(quint64 mhz)
{
    if (mhz >= band24FirstMhz && mhz <= band24LastMhz) {
        if (mhz == channel14Mhz)
            return channel14;
        return static_cast<qint32>((mhz - band24BaseMhz) / channelSpacingMhz);
    }
    if (mhz >= band5FirstMhz && mhz <= band5LastMhz)
        return static_cast<qint32>((mhz - band5FirstMhz) / channelSpacingMhz);
    return 0;
}

// The highest level that is a number, found from the first one on and moved
// only by a strictly greater level. A producer may send NaN; it never
// becomes the maximum, and a list of nothing else reads as the plot floor.
double highestNumber(const LevelList& levels)
{
    bool found = false;
    double best = plotLevelFloor;
    for (double level : levels) {
        if (std::isnan(level))
            continue;
        if (!found || level > best) {
            best = level;
            found = true;
        }
    }
    return best;
}

QString levelNumber(double level)
{
    return formatFixed(level, 1);
}

QString loadText(AnalysisTab& tab)
{
    if (!tab.LoadSampler)
        return loadPlaceholder;
    const std::optional<double> load = sampleProcessorLoad(*tab.LoadSampler);
    if (!load)
        return loadPlaceholder;
    return formatPercentage(*load);
}

} // namespace

void analysisTick(AnalysisTab& tab, FrequencyList frequencies, LevelList levels)
{
    if (frequencies.isEmpty() || levels.isEmpty())
        return;
    // The lists themselves become the latest sweep; QVector shares them, so
    // nothing is copied here.
    tab.LastSweep = Sweep { frequencies, levels, QDateTime::currentDateTime(), 0 };
    feedWaterfall(*tab.Waterfall, frequencies, levels);
    updateChannelPeaks(tab, frequencies, levels);
    updateCpuLine(tab, frequencies, levels);
    recordSweepAndDetect(tab, frequencies, levels);
}

void updateChannelPeaks(AnalysisTab& tab, const FrequencyList& frequencies, const LevelList& levels)
{
    tab.ChannelPeaks = peakPerChannel(frequencies, levels);
    setChannelPeaks(*tab.PeakBars, tab.ChannelPeaks);
}

QMap<qint32, double> peakPerChannel(const FrequencyList& frequencies, const LevelList& levels)
{
    QMap<qint32, double> peaks;
    if (frequencies.size() != levels.size())
        return peaks;
    for (int i = 0; i < frequencies.size(); ++i) {
        const double level = levels.at(i);
        // A NaN level says nothing about the channel, and kept as an entry
        // it would refuse every later comparison.
        if (std::isnan(level))
            continue;
        const qint32 channel = channelOfMhz(frequencies.at(i) / hzPerMhz);
        if (channel == 0)
            continue;
        auto it = peaks.find(channel);
        if (it == peaks.end())
            peaks.insert(channel, level);
        else if (level > it.value())
            it.value() = level;
    }
    return peaks;
}

void updateCpuLine(AnalysisTab& tab, const FrequencyList&, const LevelList& levels)
{
    const double percentile = levelPercentile(levels, statusPercentile);
    const double maximum = levels.isEmpty() ? 0.0 : highestNumber(levels);
    const double threshold = tab.Profile ? tab.Profile->LevelThreshold : defaultLevelThreshold;
    int occupied = 0;
    for (double level : levels)
        if (level >= threshold) // false for NaN: never occupied
            ++occupied;
    const double occupancy = levels.isEmpty() ? 0.0 : static_cast<double>(occupied) / levels.size();
    tab.StatusLabel->setText(statusLineFormat.arg(levelNumber(percentile), levelNumber(maximum),
        formatPercentage(occupancy * percentScale), loadText(tab)));
}

double levelPercentile(const LevelList& levels, double p)
{
    if (levels.isEmpty())
        return 0;
    // NaN reads as the plot floor, as in the plots; without NaN the copy has
    // a strict weak order under <, so the sort is well defined.
    QVector<double> sorted = levels;
    for (double& level : sorted)
        if (std::isnan(level))
            level = plotLevelFloor;
    std::sort(sorted.begin(), sorted.end());
    if (!(p > 0)) // also a NaN p, which must not reach the index below
        return sorted.first();
    if (p >= 1)
        return sorted.last();
    // std::round takes halfway cases away from zero.
    const double position = std::round(p * static_cast<double>(sorted.size() - 1));
    return sorted.at(static_cast<int>(position));
}

void setIndicator(AnalysisTab& tab, const QString& text, const QString& colourName)
{
    tab.IndicatorLabel->setText(text);
    const QColor colour(colourName);
    const QString& foreground = colour.lightness() >= lightBackgroundLightness
        ? lightBackgroundForeground
        : darkBackgroundForeground;
    const QString style = indicatorStyleTemplate.arg(colourName, foreground);
    // Setting a style sheet polishes the label again and repaints the whole
    // window, even when it is the one the label has; most sweeps keep the
    // indicator as it was.
    if (tab.IndicatorLabel->styleSheet() != style)
        tab.IndicatorLabel->setStyleSheet(style);
}

void showTestAlert(AnalysisTab& tab)
{
    setIndicator(tab, testAlertIndicatorText, alertIndicatorColorName);
    tab.StatusBar->showMessage(testAlertMessage);
}
