// Time of one analysis update of a 512-point sweep with a findings table of
// 0, 50, 500 and 5,000 rows, for three kinds of sweep: quiet (no finding:
// the table is left alone), alerting (three findings of titles the table
// mostly holds already: three rows change) and drifting (the frequencies
// move a little every sweep, so every finding has a new title: up to three
// rows are inserted). Beside them, one full table rebuild on its own. The
// quiet update at the same row count is the baseline: what the update costs
// without the table. The tab is the program's own, in front in the main
// window: the real waterfall, peak bars, table and status line at their real
// sizes.

#include "analysis/analysis_tab.h"
#include "analysis/analysis_update.h"
#include "analysis/findings.h"
#include "analysis/waterfall.h"
#include "analysis_bench_window.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTableWidget>
#include <benchmark/benchmark.h>

static constexpr int pointCount = 512;
static constexpr quint64 firstHz = 2400000000ULL;
static constexpr quint64 stepHz = 200000ULL; // 512 points over about 100 MHz
// The alerting sweep's carrier visits this many places in turn, so its
// strongest point keeps moving and every check fires.
static constexpr int carrierPlaces = 10;

// The program's own analysis tab, in front in the shown main window, with a
// findings table of the given number of rows and no sweep history.
static AnalysisTab& tabWithRows(int rows)
{
    AnalysisTab& tab = *benchWindow().Analysis;
    tab.SweepHistory.clear();
    tab.FindingsByTitle.clear();
    for (int n = 0; n < rows; ++n) {
        Finding f;
        f.Title = QStringLiteral("Earlier finding %1 at %2 Hz").arg(n).arg(firstHz + n * stepHz);
        f.Kind = 1 + n % 7;
        f.FreqHz = firstHz + static_cast<quint64>(n) * stepHz;
        f.Level = -60.0 + n % 30;
        f.Occupancy = 0.1;
        f.Score = 0.5;
        f.Note = QStringLiteral("A finding kept from an earlier sweep");
        tab.FindingsByTitle.insert(f.Title, f);
    }
    refreshFindingsTable(tab);
    QCoreApplication::processEvents();
    return tab;
}

static FrequencyList sweepFrequencies()
{
    FrequencyList frequencies;
    frequencies.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i)
        frequencies.append(firstHz + static_cast<quint64>(i) * stepHz);
    return frequencies;
}

// Noise near the floor with a small bump that stays put: nothing fires.
static LevelList quietSweep(QRandomGenerator& rng)
{
    LevelList levels(pointCount);
    for (double& level : levels)
        level = -97.0 + rng.bounded(2.0);
    levels[100] = -90.0;
    return levels;
}

static LevelList alertingSweep(QRandomGenerator& rng, int n)
{
    LevelList levels = quietSweep(rng);
    levels[40 + (n % carrierPlaces) * 40] = -45.0;
    return levels;
}

enum SweepKind { QuietSweep, AlertingSweep, DriftingSweep };

// Hz the drifting producer's frequencies move from one sweep to the next.
static constexpr quint64 driftHz = 1000;
// The drifting sweeps add rows; the table goes back to its starting rows
// after this many, outside the timed part, so it stays near its size.
static constexpr int driftingSweepsPerTable = 64;

static void BM_AnalysisTick(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const auto kind = static_cast<SweepKind>(state.range(1));
    AnalysisTab& tab = tabWithRows(rows);
    QRandomGenerator rng(7);
    const FrequencyList frequencies = sweepFrequencies();
    // Sweeps are made outside the timed part: a producer delivers them ready.
    QVector<LevelList> sweeps;
    QVector<FrequencyList> grids;
    for (int n = 0; n < driftingSweepsPerTable; ++n) {
        sweeps.append(kind == QuietSweep ? quietSweep(rng) : alertingSweep(rng, n));
        FrequencyList grid = frequencies;
        if (kind == DriftingSweep)
            for (quint64& hz : grid)
                hz += static_cast<quint64>(n + 1) * driftHz;
        grids.append(grid);
    }
    int n = 0;
    for (auto _ : state) {
        if (kind == DriftingSweep && n == driftingSweepsPerTable) {
            state.PauseTiming();
            tabWithRows(rows);
            n = 0;
            state.ResumeTiming();
        }
        analysisTick(tab, grids.at(n % grids.size()), sweeps.at(n % sweeps.size()));
        ++n;
        benchmark::DoNotOptimize(tab.FindingsList.size());
    }
    state.counters["table_rows"] = tab.FindingsTable->rowCount();
    state.counters["waterfall_w"] = tab.Waterfall->Image.width();
    state.counters["waterfall_h"] = tab.Waterfall->Image.height();
}

static void BM_RefreshFindingsTable(benchmark::State& state)
{
    AnalysisTab& tab = tabWithRows(static_cast<int>(state.range(0)));
    for (auto _ : state)
        refreshFindingsTable(tab);
    state.counters["table_rows"] = tab.FindingsTable->rowCount();
}

BENCHMARK(BM_AnalysisTick)
    ->ArgNames({ "rows", "sweep" })
    ->ArgsProduct({ { 0, 50, 500, 5000 }, { QuietSweep, AlertingSweep, DriftingSweep } })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshFindingsTable)
    ->Arg(0)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    isolateBenchHome();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
