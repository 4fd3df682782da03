// The analysis tab's own costs on the GUI thread: the Wi-Fi mode's band
// grid, a scan with and without the Wi-Fi mode, and sweeps arriving from the
// stand-in producer's thread through the hand-off.

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/band_grid.h"
#include "analysis/simulated_sweeps.h"
#include "analysis/sweep_callbacks.h"
#include "app/main_window.h"
#include "app/refresh_loop.h"
#include "core/texts.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

App* window = nullptr;

// Networks spread over both bands, as a crowded building would show them.
QVector<Network> scanOf(int count)
{
    QVector<Network> records;
    for (int i = 0; i < count; ++i) {
        Network n;
        n.Ssid = QStringLiteral("Network %1").arg(i / 3);
        n.Bssid = QStringLiteral("02:00:00:00:%1:%2")
                      .arg(i / 256 % 256, 2, 16, QLatin1Char('0'))
                      .arg(i % 256, 2, 16, QLatin1Char('0'));
        n.Level = -45 - (i * 7) % 50;
        n.Channel = i % 2 ? 1 + i % 13 : 36 + 4 * (i % 8);
        records.append(n);
    }
    return records;
}

void BM_BuildBandGrid(benchmark::State& state)
{
    const NetworkList networks = toNetworkList(scanOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        BandGrid grid = buildBandGrid(networks, bothBandsItem);
        benchmark::DoNotOptimize(grid.Levels.constData());
    }
}
BENCHMARK(BM_BuildBandGrid)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same scan applied in the default mode (baseline) and in the Wi-Fi
// mode; the difference is what the analysis adds to every scan.
void BM_ApplyScanResults(benchmark::State& state)
{
    const bool wifi = state.range(1) != 0;
    window->Analysis->ModeCombo->setCurrentIndex(wifi ? 1 : 0);
    const QVector<Network> scan = scanOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const NetworkList networks = toNetworkList(scan);
        applyScanResults(*window, networks);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    window->Analysis->ModeCombo->setCurrentIndex(0);
    state.SetLabel(wifi ? "Wi-Fi mode" : "default mode (baseline)");
}
BENCHMARK(BM_ApplyScanResults)
    ->Args({ 50, 0 })
    ->Args({ 50, 1 })
    ->Args({ 50, 0 })
    ->Args({ 50, 1 })
    ->Unit(benchmark::kMillisecond);

// Sweeps of 512 points sent as fast as the hand-off takes them from the
// producer's thread, applied by the GUI thread's event loop.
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
    state.SetItemsProcessed(state.iterations() * sweeps);
    state.counters["sweeps/s"]
        = benchmark::Counter(double(state.iterations() * sweeps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SweepHandOff)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Own configuration and an empty listing, so the scans that the window
    // starts by itself find nothing and stay out of the measurement.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    QFile listing(home.filePath(QStringLiteral("wifi-listing")));
    listing.open(QIODevice::WriteOnly);
    listing.write("#!/bin/sh\nexit 0\n");
    listing.close();
    listing.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(home.path()) + ':' + qgetenv("PATH"));

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    window = buildMainWindow().release();
    window->ScanTimer->stop();
    window->Window->show();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
