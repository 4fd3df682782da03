// Cost of one radar repaint at the main window's size. The radar repaints 20
// times a second, so the share of one core is the paint time times 20.
// With --window it instead shows the radar with a typical scan in a window of
// that size, for whole-process measurements beside bare_window.

#include "core/network.h"
#include "platform/hooked_widget.h"
#include "views/radar_painting.h"
#include "views/radar_widget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Every painted surface and widget here takes this size, so the times of the benchmarks can be
// compared with each other.
constexpr int benchWidth = 1200;
constexpr int benchHeight = 680;
constexpr double framesPerSecond = 20;

// Builds the same list on every call, so runs can be repeated. With a count of 0 the loop is
// skipped, the division by count never happens and the list comes back empty.
NetworkList sampleNetworks(int count)
{
    NetworkList list;
    for (int i = 0; i < count; ++i) {
        auto n = std::make_shared<Network>();
        n->Ssid = QStringLiteral("Simulated network %1").arg(i);
        // The index is split into two hex bytes: 300 gives 01 and 2c, so the address ends in
        // 01:2c. Addresses stay distinct up to 65536 networks.
        n->Bssid = QStringLiteral("02:00:00:00:%1:%2")
                       .arg(i / 256, 2, 16, QLatin1Char('0'))
                       .arg(i % 256, 2, 16, QLatin1Char('0'));
        // Stays within -95 to -46: index 8 gives 56 % 50 = 6, so -89.
        n->Level = -95 + (i * 7) % 50;
        // Spreads the networks evenly round the circle; 30 of them lie 12 degrees apart.
        n->RadarAngle = 360.0 * i / count;
        n->Channel = 1 + i % 11;
        list.push_back(n);
    }
    return list;
}

// A radar without a parent, its history already full, so that the first timed paint draws as much
// as later ones. The destructor deletes the widget while the shared record is still held, because
// members are released after the destructor body has run.
struct BenchRadar {
    std::shared_ptr<RadarWidget> radar = newRadarWidget(nullptr);
    explicit BenchRadar(int networks)
    {
        // From here the sweep moves only when a paint loop adds a step; showWindow has to start
        // the timer again.
        radar->SweepTimer->stop();
        radar->Widget->resize(benchWidth, benchHeight);
        radar->Networks = sampleNetworks(networks);
        for (int scan = 0; scan < radarHistoryLength; ++scan) {
            // Moves each level up by 3 and wraps within the same 50 values, so that the recorded
            // scans differ: -95 becomes -92, while -46 gives 52 % 50 = 2 and so -93.
            for (const NetworkRef& n : radar->Networks)
                n->Level = -95 + (n->Level + 95 + 3) % 50;
            recordHistory(*radar, radar->Networks);
        }
    }
    ~BenchRadar() { delete radar->Widget; }
};

// Needs the loop to have ended, since it divides by the final iteration count. A paint of 2.5 ms
// gives 0.0025 * 20 * 100 = 5 percent of a core.
void reportCoreShare(benchmark::State& state, std::chrono::steady_clock::duration elapsed)
{
    const double perPaint
        = std::chrono::duration<double>(elapsed).count() / static_cast<double>(state.iterations());
    state.counters["ms_per_paint"] = perPaint * 1e3;
    state.counters["core_pct_at_20fps"] = perPaint * framesPerSecond * 100;
}

template <class Paint>
void runPaints(benchmark::State& state, Paint paint, QImage::Format format = QImage::Format_RGB32)
{
    // Allocated once outside the timed loop, so each pass measures painting and not the creation
    // of an image.
    QImage target(benchWidth, benchHeight, format);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        paint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
    reportCoreShare(state, std::chrono::steady_clock::now() - start);
}

void BM_PaintRadar(benchmark::State& state)
{
    BenchRadar bench(static_cast<int>(state.range(0)));
    runPaints(state, [&](QImage& target) {
        // The timer is stopped, so the angle is advanced by hand; otherwise every pass would paint
        // the same frame.
        bench.radar->SweepAngle += radarSweepStep;
        bench.radar->Widget->render(&target);
    });
}

// The same onto a surface with an alpha channel, as a window's often is.
void BM_PaintRadarTranslucentTarget(benchmark::State& state)
{
    BenchRadar bench(static_cast<int>(state.range(0)));
    runPaints(
        state,
        [&](QImage& target) {
            bench.radar->SweepAngle += radarSweepStep;
            bench.radar->Widget->render(&target);
        },
        QImage::Format_ARGB32_Premultiplied);
}

// The same paint without reusing the rings and cross between frames.
void BM_PaintRadarUncached(benchmark::State& state)
{
    BenchRadar bench(static_cast<int>(state.range(0)));
    // The cast is not checked at run time: it holds only while newRadarWidget creates its widget
    // as a HookedWidget<QWidget>.
    auto* widget = static_cast<HookedWidget<QWidget>*>(bench.radar->Widget);
    RadarWidget& radar = *bench.radar;
    widget->paintHook = [&radar](QPaintEvent*, const auto&) { paintRadar(radar); };
    runPaints(state, [&](QImage& target) {
        radar.SweepAngle += radarSweepStep;
        widget->render(&target);
    });
}

// Baseline: a widget of the same size that only fills itself.
void BM_PaintBareFill(benchmark::State& state)
{
    HookedWidget<QWidget> widget;
    widget.resize(benchWidth, benchHeight);
    // Tells Qt that the hook covers every pixel, so no background is erased first and the fill is
    // all that is painted.
    widget.setAttribute(Qt::WA_OpaquePaintEvent);
    widget.paintHook = [&widget](QPaintEvent*, const auto&) {
        QPainter painter(&widget);
        painter.fillRect(widget.rect(), QColor(10, 20, 30));
    };
    runPaints(state, [&](QImage& target) { widget.render(&target); });
}

int showWindow(int argc, char** argv)
{
    constexpr int typicalNetworks = 30;
    QApplication application(argc, argv);
    QWidget window;
    window.resize(benchWidth, benchHeight);
    auto* layout = new QVBoxLayout(&window);
    BenchRadar bench(typicalNetworks);
    bench.radar->Widget->setParent(&window);
    layout->addWidget(bench.radar->Widget);
    // BenchRadar stopped this timer; without the restart the sweep would stand still in the
    // window.
    bench.radar->SweepTimer->start(radarSweepIntervalMs);
    window.show();
    const int status = application.exec();
    // Takes the widget back from the window, leaving BenchRadar as its only owner when it deletes
    // it.
    bench.radar->Widget->setParent(nullptr);
    return status;
}

} // namespace

BENCHMARK(BM_PaintBareFill)->Unit(benchmark::kMicrosecond);
// The argument is the number of networks; 0 shows what the radar costs before any network is
// drawn.
BENCHMARK(BM_PaintRadar)->Arg(0)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintRadarTranslucentTarget)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintRadarUncached)->Arg(0)->Arg(30)->Arg(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Checked before the offscreen default is set, so that the window appears on the real display.
    if (argc > 1 && qstrcmp(argv[1], "--window") == 0)
        return showWindow(argc, argv);
    // Must come before QApplication, which picks its platform when constructed. A value set by the
    // user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
