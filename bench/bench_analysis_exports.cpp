// The analysis tab's three exports: the CSV report of a full sweep with a
// busy findings list, and the image and PDF of the tab's page in the main
// window at its starting size.
// Baselines, measured in the same run: a report with only its header (the
// cost of creating and closing a file) and the grab of the page alone (the
// cost every picture export pays before it encodes anything).
#include "analysis/analysis_tab.h"
#include "analysis/csv_report.h"
#include "analysis/findings.h"
#include "analysis/page_exports.h"
#include "analysis/peak_bars.h"
#include "analysis/waterfall.h"
#include "analysis_bench_window.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int sweepPoints = 512;
constexpr int findingCount = 50;

// The program's own analysis tab, in front in the main window at its
// starting size of 1200 x 680: an empty one, or one after a full sweep with a
// busy findings list, a filled waterfall and the channel peaks.
AnalysisTab& emptyTab()
{
    AnalysisTab& tab = *benchWindow().Analysis;
    tab.LastSweep = Sweep {};
    tab.ChannelPeaks.clear();
    tab.FindingsByTitle.clear();
    refreshFindingsTable(tab);
    QCoreApplication::processEvents();
    return tab;
}

AnalysisTab& filledTab()
{
    AnalysisTab& tab = emptyTab();
    for (int i = 0; i < sweepPoints; ++i) {
        tab.LastSweep.Freqs.append(2400000000ULL + 195312ULL * quint64(i));
        tab.LastSweep.Levels.append(-95.0 + (i * 37 % 500) / 10.0);
    }
    for (int row = 0; row < tab.Waterfall->Widget->height(); ++row)
        feedWaterfall(*tab.Waterfall, tab.LastSweep.Freqs, tab.LastSweep.Levels);
    for (qint32 channel = 1; channel <= 13; ++channel)
        tab.ChannelPeaks.insert(channel, -60.0 - channel);
    setChannelPeaks(*tab.PeakBars, tab.ChannelPeaks);
    for (int i = 0; i < findingCount; ++i) {
        Finding finding;
        finding.Title = QStringLiteral("Peak, unstable \"%1\"").arg(i);
        finding.FreqHz = 2412000000ULL + 5000000ULL * quint64(i % 13);
        finding.Level = -50.0 - i * 0.5;
        tab.FindingsByTitle.insert(finding.Title, finding);
    }
    refreshFindingsTable(tab);
    QCoreApplication::processEvents();
    return tab;
}

void BM_Baseline_CsvReport_HeaderOnly(benchmark::State& state)
{
    AnalysisTab& tab = emptyTab();
    for (auto _ : state)
        exportCsvReport(tab);
}

void BM_CsvReport_512Points_50Findings(benchmark::State& state)
{
    AnalysisTab& tab = filledTab();
    for (auto _ : state)
        exportCsvReport(tab);
    state.counters["findings"] = tab.FindingsList.size();
}

void BM_Baseline_GrabPage_1200x680(benchmark::State& state)
{
    AnalysisTab& tab = filledTab();
    for (auto _ : state)
        benchmark::DoNotOptimize(tab.Page->grab());
    state.counters["w"] = benchWindow().Window->width();
    state.counters["h"] = benchWindow().Window->height();
}

void BM_ImageExport_1200x680(benchmark::State& state)
{
    AnalysisTab& tab = filledTab();
    for (auto _ : state)
        exportImageReport(tab);
}

void BM_PdfExport_1200x680(benchmark::State& state)
{
    AnalysisTab& tab = filledTab();
    for (auto _ : state)
        exportPdfReport(tab);
}

} // namespace

// The machine is shared: the median of several repetitions is the figure to
// quote, the fastest the one least disturbed.
double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(BM_Baseline_CsvReport_HeaderOnly)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_CsvReport_512Points_50Findings)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_Baseline_GrabPage_1200x680)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_ImageExport_1200x680)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_PdfExport_1200x680)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    // The exports write into the home directory; keep them out of the real one.
    isolateBenchHome();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
