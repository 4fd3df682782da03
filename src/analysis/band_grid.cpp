/*
 * Turns a Wi-Fi scan into a synthetic sweep, so that analysisTick can handle it like a measured
 * one. analysisOnScan keeps each scan in the tab; in Wi-Fi mode recomputeFromScan then builds a
 * grid for the chosen band and passes it on. The grid comes from adding up the power on each
 * channel and spreading it through a transmit mask. Apart from that, one scenario compares the
 * mean network level of each channel with its stored peak.
 */
#include "analysis/band_grid.h"

#include "analysis/analysis_scales.h"
#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/analysis_update.h"
#include "core/texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Also the stride between ranges in the grid's arrays: with both bands the second range starts at
// index 256 of 512.
constexpr int pointsPerRange = 256;
// Compared with the index of the scenario choice; entry 2 of scenarioItems is "Channel
// comparison", so the two depend on the same order.
constexpr int deviationScenario = 2;

struct FrequencyRange {
    quint64 Lo;
    quint64 Hi;
};

// Limits in Hz, equal to the MHz range presets in analysis_texts.h.
constexpr FrequencyRange range24 { 2400000000ULL, 2485000000ULL };
constexpr FrequencyRange range5 { 5150000000ULL, 5850000000ULL };

// Centre frequencies in MHz.
constexpr qint64 band24Base = 2407;
constexpr qint64 channel14Centre = 2484;
constexpr qint64 band5Base = 5000;
constexpr qint64 channelSpacing = 5;
constexpr qint32 lastBand24Channel = 13;
constexpr qint32 channel14 = 14;
constexpr qint64 hzPerMhz = 1000000;

// The transmit mask's corners: distance from the centre in MHz, attenuation
// in dB; linear in dB between them, nothing beyond the last.
struct MaskCorner {
    double OffsetMhz;
    double Db;
};
constexpr MaskCorner maskCorners[] = { { 9, 0 }, { 11, -20 }, { 20, -28 }, { 30, -40 } };
// Equals the last corner's offset; the mask and the point search both stop here, so a new last
// corner needs a new reach.
constexpr double maskReachMhz = 30;
constexpr qint64 maskReachHz = 30 * hzPerMhz;

// Decibels to a power ratio and back.
constexpr double powerPerDb = 0.23025850929940456840; // ln(10) / 10
constexpr double dbPerDecade = 10;

std::vector<FrequencyRange> rangesOf(const QString& bandText)
{
    if (bandText == band5Item)
        return { range5 };
    if (bandText == bothBandsItem)
        return { range24, range5 };
    // Any other text, an unknown one included, gives the 2.4 GHz range.
    return { range24 };
}

// Adds one network's spread over the points of one range and marks the
// points it reaches.
void spreadOverRange(qint64 centreHz, double powerMw, const quint64* first, const quint64* last,
    double* power, char* reached)
{
    const qint64 from = centreHz - maskReachHz;
    const qint64 to = centreHz + maskReachHz;
    // The binary search needs ascending points. A negative start is raised to 0 first, since the
    // unsigned cast would wrap it to a huge value beyond every point.
    const quint64* point
        = std::lower_bound(first, last, static_cast<quint64>(std::max<qint64>(from, 0)));
    for (; point != last && static_cast<qint64>(*point) <= to; ++point) {
        // The subtraction is signed because points below the centre give a negative difference.
        const double offsetMhz
            = std::fabs(static_cast<double>(static_cast<qint64>(*point) - centreHz)) / unitScale;
        const std::optional<double> db = transmitMaskDb(offsetMhz);
        if (!db)
            continue;
        // Powers add up in milliwatts, not in dB; a mask value of -20 dB scales the power by 0.01.
        power[point - first] += powerMw * std::exp(powerPerDb * *db);
        reached[point - first] = 1;
    }
}

} // namespace

// Returns 0 for a channel that is zero or negative, which callers read as "no channel". Channel 6
// gives 2407 + 30 = 2437 MHz, channel 36 gives 5000 + 180 = 5180 MHz.
qint64 channelCenterHz(qint32 channel)
{
    qint64 mhz = 0;
    if (channel <= 0)
        return 0;
    if (channel <= lastBand24Channel)
        mhz = band24Base + channelSpacing * channel;
    else if (channel == channel14)
        mhz = channel14Centre;
    else
        mhz = band5Base + channelSpacing * static_cast<qint64>(channel);
    return mhz * hzPerMhz;
}

std::optional<double> transmitMaskDb(double offsetMhz)
{
    const double distance = std::fabs(offsetMhz);
    // The negated test also turns away a NaN offset.
    if (!(distance <= maskReachMhz))
        return std::nullopt;
    if (distance <= maskCorners[0].OffsetMhz)
        return maskCorners[0].Db;
    for (size_t i = 1; i < std::size(maskCorners); ++i) {
        const MaskCorner& a = maskCorners[i - 1];
        const MaskCorner& b = maskCorners[i];
        // For 10 MHz, between the corners at 9 and 11: 0 + (-20 - 0) * (10 - 9) / (11 - 9) = -10
        // dB.
        if (distance <= b.OffsetMhz)
            return a.Db + (b.Db - a.Db) * (distance - a.OffsetMhz) / (b.OffsetMhz - a.OffsetMhz);
    }
    return std::nullopt;
}

QMap<qint32, ChannelStat> groupByChannel(const NetworkList& networks)
{
    QMap<qint32, ChannelStat> stats;
    for (const NetworkRef& network : networks) {
        if (!network || network->Channel == 0)
            continue;
        // value() gives a default entry for a new channel. Until the loop below divides it,
        // AvgLevel holds the running sum: levels -50 and -60 make -110, then -55.
        ChannelStat stat = stats.value(network->Channel);
        stat.Channel = network->Channel;
        stat.Count += 1;
        stat.AvgLevel += network->Level;
        stats.insert(network->Channel, stat);
    }
    for (ChannelStat& stat : stats)
        if (stat.Count > 0)
            stat.AvgLevel /= stat.Count;
    return stats;
}

void analysisOnScan(AnalysisTab& tab, const NetworkList& networks)
{
    tab.LastNetworks = networks;
    // Runs before the comparison below, because analysisTick refreshes ChannelPeaks; in sweep mode
    // the peaks are those of the last sweep.
    if (tab.WiFiMode)
        recomputeFromScan(tab);
    if (tab.ScenarioCombo->currentIndex() != deviationScenario)
        return;
    const QMap<qint32, ChannelStat> stats = groupByChannel(networks);
    bool deviates = false;
    for (const ChannelStat& stat : stats) {
        const double peak = tab.ChannelPeaks.value(stat.Channel, 0.0);
        if (std::fabs(peak - stat.AvgLevel) > excessThreshold)
            deviates = true;
    }
    // Shown once per scan, however many channels deviate.
    if (deviates)
        tab.StatusBar->showMessage(channelDeviationMessage);
}

void onAnalysisModeChanged(AnalysisTab& tab)
{
    // The mode follows from the item's text, so the choice must be filled with this same constant.
    tab.WiFiMode = tab.ModeCombo->currentText() == wifiModeItem;
    if (tab.WiFiMode) {
        for (QWidget* w : std::initializer_list<QWidget*> { tab.StartButton, tab.StopButton,
                 tab.SourceCombo, tab.ParamSlider, tab.OptionalValueCheck, tab.OptionalValueEdit,
                 tab.RangePresetCombo, tab.RangeStartEdit, tab.RangeEndEdit })
            w->setEnabled(false);
        tab.BandCombo->setEnabled(true);
        tab.StatusBar->showMessage(wifiModeMessage);
        // Shows the kept scan at once instead of waiting for the next one.
        recomputeFromScan(tab);
        return;
    }
    // Reverses the branch above, except that Stop stays disabled.
    tab.StartButton->setEnabled(true);
    tab.StopButton->setEnabled(false);
    for (QWidget* w :
        std::initializer_list<QWidget*> { tab.SourceCombo, tab.ParamSlider, tab.OptionalValueCheck,
            tab.OptionalValueEdit, tab.RangePresetCombo, tab.RangeStartEdit, tab.RangeEndEdit })
        w->setEnabled(true);
    tab.BandCombo->setEnabled(false);
    tab.StatusBar->showMessage(sweepModeMessage);
}

void recomputeFromScan(AnalysisTab& tab)
{
    // With no networks kept, the displays stay as they were.
    if (tab.LastNetworks.empty())
        return;
    BandGrid grid = buildBandGrid(tab.LastNetworks, tab.BandCombo->currentText());
    if (grid.Frequencies.isEmpty())
        return;
    analysisTick(tab, std::move(grid.Frequencies), std::move(grid.Levels));
}

// Returns two lists of equal length, levels matching frequencies by index. Two networks at -50 dBm
// on one channel sum to 0.00002 mW, so a point at their centre reads about -47 dBm.
BandGrid buildBandGrid(const NetworkList& networks, const QString& bandText)
{
    const std::vector<FrequencyRange> ranges = rangesOf(bandText);
    const int count = pointsPerRange * static_cast<int>(ranges.size());
    BandGrid grid;
    grid.Frequencies.reserve(count);
    for (const FrequencyRange& range : ranges) {
        const double span = static_cast<double>(range.Hi - range.Lo);
        for (int i = 0; i < pointsPerRange; ++i)
            grid.Frequencies.append(
                range.Lo + static_cast<quint64>(static_cast<double>(i) * span / gridDivisor));
    }

    // Each point starts with the floor's power and networks add to it, so log10 below gets a
    // positive number.
    const double floorMw = std::exp(powerPerDb * gridFloorLevel);
    std::vector<double> power(static_cast<size_t>(count), floorMw);
    // Marks are kept apart from the power because a trip through exp and log10 need not return the
    // exact floor value.
    std::vector<char> reached(static_cast<size_t>(count), 0);
    // Networks on one channel share its mask, so their powers are summed
    // first and each channel is spread once.
    std::map<qint32, double> channelPowerMw;
    for (const NetworkRef& network : networks) {
        // Channels without a centre frequency are dropped here, so the spreading loop has a real
        // centre for each entry.
        if (!network || channelCenterHz(network->Channel) == 0)
            continue;
        channelPowerMw[network->Channel]
            += std::exp(powerPerDb * static_cast<double>(network->Level));
    }
    const quint64* points = grid.Frequencies.constData();
    for (const auto& [channel, powerMw] : channelPowerMw) {
        const qint64 centreHz = channelCenterHz(channel);
        // Each channel is tried on each range; where its mask does not reach, the point search
        // ends at once.
        for (size_t r = 0; r < ranges.size(); ++r) {
            const size_t base = r * pointsPerRange;
            spreadOverRange(centreHz, powerMw, points + base, points + base + pointsPerRange,
                power.data() + base, reached.data() + base);
        }
    }

    grid.Levels.reserve(count);
    for (int k = 0; k < count; ++k) {
        // A point that no network reaches stays exactly at the floor.
        const size_t at = static_cast<size_t>(k);
        grid.Levels.append(reached[at] ? dbPerDecade * std::log10(power[at]) : gridFloorLevel);
    }
    return grid;
}
