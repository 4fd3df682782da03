// Time of one waterfall feed into a 1200 x 600 picture, beside the same feed
// with the picture moved pixel by pixel (the obvious way, the baseline), and
// of one paint of the waterfall and of the channel peak bars at the sizes
// they have in the analysis tab, beside a plain widget of the same size.

#include "analysis/analysis_tab.h"
#include "analysis/peak_bars.h"
#include "analysis/waterfall.h"
#include "analysis_bench_window.h"

#include <QApplication>
#include <QImage>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <chrono>

static constexpr int feedW = 1200;
static constexpr int feedH = 600;
static constexpr int sweepPoints = 512;
static constexpr int channelCount = 25;
static constexpr quint64 firstHz = 2400000000ULL;
static constexpr quint64 stepHz = 200000ULL;

static Sweep noisySweep(int points)
{
    QRandomGenerator rng(2024);
    Sweep sweep;
    for (int i = 0; i < points; ++i) {
        sweep.Freqs.append(firstHz + stepHz * static_cast<quint64>(i));
        sweep.Levels.append(-100 + rng.bounded(60.0));
    }
    return sweep;
}

static void reportMs(benchmark::State& state, std::chrono::steady_clock::time_point start)
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ms_per_call"]
        = elapsed.count() * 1000 / static_cast<double>(state.iterations());
}

static void BM_FeedWaterfall(benchmark::State& state)
{
    auto waterfall = newWaterfallWidget(nullptr);
    waterfall->Widget->resize(feedW, feedH);
    const Sweep sweep = noisySweep(sweepPoints);
    feedWaterfall(*waterfall, sweep.Freqs, sweep.Levels);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        feedWaterfall(*waterfall, sweep.Freqs, sweep.Levels);
        benchmark::DoNotOptimize(waterfall->Image.constBits());
    }
    reportMs(state, start);
    delete waterfall->Widget;
}

// The baseline: every pixel copied one row down with pixel() and setPixel().
static void scrollPixelByPixel(QImage& image)
{
    for (int y = image.height() - 1; y >= 1; --y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, image.pixel(x, y - 1));
}

static void BM_FeedWaterfallPixelScroll(benchmark::State& state)
{
    auto waterfall = newWaterfallWidget(nullptr);
    waterfall->Widget->resize(feedW, feedH);
    const Sweep sweep = noisySweep(sweepPoints);
    feedWaterfall(*waterfall, sweep.Freqs, sweep.Levels);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QMutexLocker lock(&waterfall->Mu);
        scrollPixelByPixel(waterfall->Image);
        drawWaterfallRow(*waterfall, sweep.Freqs, sweep.Levels);
        benchmark::DoNotOptimize(waterfall->Image.constBits());
    }
    reportMs(state, start);
    delete waterfall->Widget;
}

// Runs the widget's paint into an image of its size, as the backing store
// would.
static void paintLoop(benchmark::State& state, QWidget* widget)
{
    QImage target(widget->size(), QImage::Format_ARGB32_Premultiplied);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        widget->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    reportMs(state, start);
}

// The plots of the program's own analysis tab, in front in the main window,
// painted at the sizes the layout gives them.
static void BM_PaintWaterfall(benchmark::State& state)
{
    AnalysisTab& tab = *benchWindow().Analysis;
    WaterfallWidget& waterfall = *tab.Waterfall;
    const Sweep sweep = noisySweep(sweepPoints);
    for (int row = 0; row < waterfall.Widget->height(); ++row)
        feedWaterfall(waterfall, sweep.Freqs, sweep.Levels);
    paintLoop(state, waterfall.Widget);
    state.counters["w"] = waterfall.Widget->width();
    state.counters["h"] = waterfall.Widget->height();
}

static void BM_PaintPeakBars(benchmark::State& state)
{
    AnalysisTab& tab = *benchWindow().Analysis;
    ChannelPeakBarsWidget& bars = *tab.PeakBars;
    QRandomGenerator rng(7);
    QMap<qint32, double> peaks;
    for (int c = 1; c <= 13; ++c)
        peaks.insert(c, -100 + rng.bounded(60.0));
    for (int c = 36; peaks.size() < channelCount; c += 4)
        peaks.insert(c, -100 + rng.bounded(60.0));
    setChannelPeaks(bars, peaks);
    paintLoop(state, bars.Widget);
    state.counters["bars"] = static_cast<double>(bars.Items.size());
    state.counters["w"] = bars.Widget->width();
    state.counters["h"] = bars.Widget->height();
}

// The baseline of both paints: rendering a plain widget of the plot's size,
// what any widget of that size costs before it draws anything of its own.
static void BM_PaintBlankBaseline(benchmark::State& state)
{
    AnalysisTab& tab = *benchWindow().Analysis;
    QWidget* plot = state.range(0) == 0 ? tab.Waterfall->Widget : tab.PeakBars->Widget;
    QWidget blank;
    blank.resize(plot->size());
    paintLoop(state, &blank);
    state.SetLabel(state.range(0) == 0 ? "waterfall size" : "peak bars size");
}

BENCHMARK(BM_FeedWaterfall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedWaterfallPixelScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWaterfall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintPeakBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintBlankBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    isolateBenchHome();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
