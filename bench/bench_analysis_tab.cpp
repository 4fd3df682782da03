// The analysis tab's own costs on the GUI thread: the Wi-Fi mode's band
// grid, a scan with and without the Wi-Fi mode, and sweeps arriving from the
// stand-in producer's thread through the hand-off.

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/analysis_update.h"
#include "analysis/band_grid.h"
#include "analysis/simulated_sweeps.h"
#include "analysis/sweep_callbacks.h"
#include "analysis_bench_window.h"
#include "app/main_window.h"
#include "app/refresh_loop.h"
#include "core/texts.h"

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

App* window = nullptr;

// The scans' levels reach from -45 dBm down to -94 dBm.
constexpr int levelSpanDb = 50;

void BM_BuildBandGrid(benchmark::State& state)
{
    const NetworkList networks
        = toNetworkList(crowdedScan(static_cast<int>(state.range(0)), levelSpanDb));
    for (auto _ : state) {
        BandGrid grid = buildBandGrid(networks, bothBandsItem);
        benchmark::DoNotOptimize(grid.Levels.constData());
    }
}
BENCHMARK(BM_BuildBandGrid)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same scan applied in the default mode (the baseline) and in the Wi-Fi
// mode, in turn within one run so that both meet the same load on a shared
// machine; the difference is what the analysis adds to every scan. The
// second argument is the band item of the Wi-Fi mode.
double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double msOfScan(const QVector<Network>& scan)
{
    const auto start = std::chrono::steady_clock::now();
    const NetworkList networks = toNetworkList(scan);
    applyScanResults(*window, networks);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_ApplyScanResults(benchmark::State& state)
{
    AnalysisTab& tab = *window->Analysis;
    tab.BandCombo->setCurrentIndex(static_cast<int>(state.range(1)));
    const QVector<Network> scan = crowdedScan(static_cast<int>(state.range(0)), levelSpanDb);
    std::vector<double> baseline;
    std::vector<double> wifi;
    std::vector<double> added;
    for (auto _ : state) {
        tab.ModeCombo->setCurrentIndex(0);
        baseline.push_back(msOfScan(scan));
        tab.ModeCombo->setCurrentIndex(1);
        wifi.push_back(msOfScan(scan));
        added.push_back(wifi.back() - baseline.back());
    }
    tab.ModeCombo->setCurrentIndex(0);
    tab.BandCombo->setCurrentIndex(0);
    state.counters["default_ms"] = medianOf(baseline);
    state.counters["wifi_ms"] = medianOf(wifi);
    state.counters["added_ms"] = medianOf(added);
    state.SetLabel(tab.BandCombo->itemText(static_cast<int>(state.range(1))).toStdString());
}
BENCHMARK(BM_ApplyScanResults)
    ->ArgNames({ "networks", "band" })
    ->Args({ 50, 0 })
    ->Args({ 50, 2 })
    ->Unit(benchmark::kMillisecond);

// Sweeps of 512 points sent as fast as the hand-off takes them from the
// producer's thread through the tab's own callbacks, applied by the GUI
// thread's event loop, which also paints the tab in front.
void BM_SweepHandOff(benchmark::State& state)
{
    const qint64 sweeps = state.range(0);
    for (auto _ : state) {
        SimulatedSweepsOptions options;
        options.PeriodMs = 0;
        options.MaxSweeps = sweeps;
        auto producer = startSimulatedSweeps(window->Analysis->Callbacks, options);
        while (!producer->Finished)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.counters["sweeps/s"]
        = benchmark::Counter(double(state.iterations() * sweeps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SweepHandOff)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same simulated sweeps, made beforehand, applied straight
// on the GUI thread with the same event processing, no thread and no
// hand-off. The GUI thread's own ceiling.
void BM_SweepDirectBaseline(benchmark::State& state)
{
    const int sweeps = static_cast<int>(state.range(0));
    const SimulatedSweepsOptions options;
    QVector<FrequencyList> frequencies(sweeps);
    QVector<LevelList> levels(sweeps);
    for (int n = 0; n < sweeps; ++n)
        simulateSweep(options, n * 0.01, static_cast<quint32>(n + 1), frequencies[n], levels[n]);
    AnalysisTab& tab = *window->Analysis;
    for (auto _ : state) {
        for (int n = 0; n < sweeps; ++n) {
            analysisTick(tab, frequencies.at(n), levels.at(n));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    state.counters["sweeps/s"]
        = benchmark::Counter(double(state.iterations() * sweeps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SweepDirectBaseline)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    isolateBenchHome();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    window = &benchWindow();

    runBenchmarksAndQuit(argc, argv);
}
