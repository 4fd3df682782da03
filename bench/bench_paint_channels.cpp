// Time of one paint of the channel graph and the channel load view at the
// window's default size with a crowded scan, beside a widget that only fills
// its background (what any paint costs), and the share of one core each would
// take if it were repainted 20 times a second.

#include "bench_fixture.h"
#include "platform/hooked_widget.h"
#include "views/channel_graph.h"
#include "views/channel_load.h"
#include "views/channel_slots.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>

static constexpr int viewW = 1200;
static constexpr int viewH = 680;
static constexpr int networkCount = 200;
static constexpr double framesPerSecond = 20;

static NetworkList crowdedScan()
{
    QRandomGenerator rng(2024);
    const QVector<qint32>& c24 = bandChannels(defaultBandKey);
    const QVector<qint32>& c5 = bandChannels(fiveGhzBandKey);
    NetworkList list;
    for (int n = 0; n < networkCount; ++n) {
        auto net = std::make_shared<Network>();
        const bool five = n % 3 == 0;
        const QVector<qint32>& channels = five ? c5 : c24;
        net->Channel = channels.at(rng.bounded(channels.size()));
        net->Level = -30 - rng.bounded(66);
        net->Ssid
            = QStringLiteral("Neighbour network %1 with a longer name").arg(n).left(18 + n % 20);
        net->Bssid = QStringLiteral("3c:a6:2f:00:%1:%2").arg(n / 100).arg(n % 100);
        list.push_back(net);
    }
    return list;
}

// Runs the widget's paint into an image the size of the window, as the
// backing store would.
static void paintLoop(benchmark::State& state, QWidget* widget)
{
    QImage target(viewW, viewH, QImage::Format_ARGB32_Premultiplied);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        widget->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perPaint = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_paint"] = perPaint * 1000;
    state.counters["core_pct_at_20fps"] = perPaint * framesPerSecond * 100;
}

static void BM_BackgroundOnly(benchmark::State& state)
{
    HookedWidget<QWidget> widget;
    widget.resize(viewW, viewH);
    widget.paintHook = [&widget](QPaintEvent*, const auto&) {
        QPainter painter(&widget);
        painter.fillRect(widget.rect(), QColor(graphBackgroundColor));
    };
    paintLoop(state, &widget);
}

static void BM_ChannelGraph(benchmark::State& state)
{
    auto graph = newChannelGraphWidget(nullptr);
    graph->Widget->resize(viewW, viewH);
    graph->Networks = crowdedScan();
    graph->BandKey = state.range(0) == 5 ? fiveGhzBandKey : defaultBandKey;
    paintLoop(state, graph->Widget);
    state.counters["bars"] = graph->Hovers.size();
    delete graph->Widget;
}

static void BM_ChannelLoad(benchmark::State& state)
{
    auto view = newChannelGraphWidget2(nullptr);
    view->Widget->resize(viewW, viewH);
    view->Networks = crowdedScan();
    view->BandKey = state.range(0) == 5 ? fiveGhzBandKey : defaultBandKey;
    paintLoop(state, view->Widget);
    state.counters["bars"] = view->Hovers.size();
    delete view->Widget;
}

BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChannelGraph)->Arg(24)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChannelLoad)->Arg(24)->Arg(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
