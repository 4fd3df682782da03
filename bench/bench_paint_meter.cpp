// One paint of the signal meter at the window's size with a busy scan, and the
// share of one core that the 45 ms animation costs at that paint time. The
// baseline is a widget of the same size whose paint only fills its background:
// the least any full repaint can cost.
#include "bench_fixture.h"
#include "platform/hooked_widget.h"
#include "views/signal_meter.h"
#include "views/signal_meter_painting.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int networkCount = 200;
const QSize paintSize(1200, 680);

NetworkList busyScan()
{
    NetworkList list;
    for (int i = 0; i < networkCount; ++i) {
        auto n = std::make_shared<Network>();
        n->Ssid = QStringLiteral("Network %1").arg(i % 80);
        n->Bssid = QStringLiteral("00:11:22:33:%1:%2").arg(i / 256, 2, 16).arg(i % 256, 2, 16);
        n->Level = -95 + (i * 7) % 50;
        n->Channel = 1 + i % 13;
        list.push_back(n);
    }
    return list;
}

// Runs one frame per iteration and reports the frame's share of one core
// when it runs every animation period, in percent.
template <class Frame> void runFrames(benchmark::State& state, Frame frame)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (auto _ : state)
        frame();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const double frameSeconds = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["core_share_%"] = frameSeconds / (meterAnimationIntervalMs / 1000.0) * 100.0;
}

// A shown window holding only the painted widget, as the tab page holds it;
// repaint() paints into the window's backing store at once.
struct Window {
    QWidget page;
    explicit Window(QWidget* painted)
    {
        painted->setParent(&page);
        page.resize(paintSize);
        painted->setGeometry(QRect(QPoint(0, 0), paintSize));
        page.show();
        QApplication::processEvents();
    }
};

enum class Variant { AsBuilt, PageBeneath, RingsStroked };

void paintMeter(
    benchmark::State& state, const QString& selected, Variant variant = Variant::AsBuilt)
{
    auto meter = newSignalMeterWidget(nullptr);
    meter->AnimationTimer->stop();
    if (variant == Variant::PageBeneath)
        meter->Widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (variant == Variant::RingsStroked) {
        auto* hooked = static_cast<HookedWidget<QWidget>*>(meter->Widget);
        SignalMeterWidget* record = meter.get();
        hooked->paintHook
            = [record](QPaintEvent*, const HookedWidget<QWidget>::BaseHandler<QPaintEvent>&) {
                  paintSignalMeter(*record);
              };
    }
    Window window(meter->Widget);
    meter->Networks = busyScan();
    meter->SelectedSsid = selected;
    runFrames(state, [&] {
        onMeterAnimationTick(*meter);
        meter->Widget->repaint();
    });
}

void BM_MeterPaint_Target(benchmark::State& state)
{
    paintMeter(state, QStringLiteral("Network 7"));
}

void BM_MeterPaint_NoTarget(benchmark::State& state)
{
    paintMeter(state, QString());
}

// The same frame when Qt paints the page beneath the meter first.
void BM_MeterPaint_Target_PageBeneath(benchmark::State& state)
{
    paintMeter(state, QStringLiteral("Network 7"), Variant::PageBeneath);
}

// The same frame with the dashed rings stroked anew every time.
void BM_MeterPaint_Target_RingsStroked(benchmark::State& state)
{
    paintMeter(state, QStringLiteral("Network 7"), Variant::RingsStroked);
}

void BM_Baseline_FillOnly(benchmark::State& state)
{
    auto* widget = new HookedWidget<QWidget>;
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->paintHook
        = [widget](QPaintEvent*, const HookedWidget<QWidget>::BaseHandler<QPaintEvent>&) {
              QPainter painter(widget);
              painter.fillRect(QRectF(0, 0, widget->width(), widget->height()), QColor(7, 10, 18));
          };
    Window window(widget);
    runFrames(state, [&] { widget->repaint(); });
}

} // namespace

// The machine is shared; with --benchmark_repetitions the fastest run is the
// one least disturbed by other work.
double fastest(const std::vector<double>& runs)
{
    return *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(BM_Baseline_FillOnly)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_MeterPaint_NoTarget)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_MeterPaint_Target)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_MeterPaint_Target_RingsStroked)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_MeterPaint_Target_PageBeneath)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
