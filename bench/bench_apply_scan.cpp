// How long the GUI thread spends distributing one scan to every tab, for
// scans of typical and of crowded surroundings. One frame is 16 ms.

#include "app/main_window.h"
#include "app/refresh_loop.h"
#include "bench_fixture.h"
#include "views/details_tab.h"
#include "views/networks_tab.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

App* window = nullptr;

// The scans' levels reach from -45 dBm down to -99 dBm.
constexpr int levelSpanDb = 55;

void BM_ApplyScanResults(benchmark::State& state)
{
    const QVector<Network> scan = crowdedScan(static_cast<int>(state.range(0)), levelSpanDb);
    for (auto _ : state) {
        // Every scan brings new records, as the scan task makes them.
        const NetworkList networks = toNetworkList(scan);
        applyScanResults(*window, networks);
        // Deferred deletions of the replaced table widgets belong to the cost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyScanResults)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the user waits for while watching the networks tab: the scan, then
// the layout, deletions and painting that it leaves to the event loop.
void BM_ApplyScanResultsShown(benchmark::State& state)
{
    const QVector<Network> scan = crowdedScan(static_cast<int>(state.range(0)), levelSpanDb);
    window->Tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const NetworkList networks = toNetworkList(scan);
        applyScanResults(*window, networks);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    window->Tabs->setCurrentIndex(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyScanResultsShown)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The two tables on their own, to see where the time of a scan goes.
template <void (*Fill)(App&, const NetworkList&)> void BM_FillTable(benchmark::State& state)
{
    const NetworkList networks
        = toNetworkList(crowdedScan(static_cast<int>(state.range(0)), levelSpanDb));
    for (auto _ : state) {
        Fill(*window, networks);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK_TEMPLATE(BM_FillTable, fillNetworksTable)
    ->Arg(50)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FillTable, fillDetailsTable)
    ->Arg(50)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    isolateBenchHome();

    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    window = buildMainWindow().release();
    window->ScanTimer->stop();
    window->Window->show();

    runBenchmarksAndQuit(argc, argv);
}
