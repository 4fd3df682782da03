// How long the GUI thread spends distributing one scan to every tab, for
// scans of typical and of crowded surroundings. One frame is 16 ms.

#include "app/main_window.h"
#include "app/refresh_loop.h"
#include "views/details_tab.h"
#include "views/networks_tab.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

App* window = nullptr;

QVector<Network> scanOf(int count)
{
    QVector<Network> records;
    for (int i = 0; i < count; ++i) {
        Network n;
        n.Ssid = QStringLiteral("Network %1").arg(i / 3);
        n.Bssid = QStringLiteral("02:00:00:%1:%2:%3")
                      .arg(i / 65536 % 256, 2, 16, QLatin1Char('0'))
                      .arg(i / 256 % 256, 2, 16, QLatin1Char('0'))
                      .arg(i % 256, 2, 16, QLatin1Char('0'));
        n.Level = -45 - (i * 7) % 55;
        n.Channel = i % 2 ? 1 + i % 13 : 36 + 4 * (i % 8);
        records.append(n);
    }
    return records;
}

void BM_ApplyScanResults(benchmark::State& state)
{
    const QVector<Network> scan = scanOf(static_cast<int>(state.range(0)));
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
    const QVector<Network> scan = scanOf(static_cast<int>(state.range(0)));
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
    const NetworkList networks = toNetworkList(scanOf(static_cast<int>(state.range(0))));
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
    // The window's own first scan may still run in the background.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
