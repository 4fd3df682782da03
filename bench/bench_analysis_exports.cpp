// The analysis tab's three exports: the CSV report of a full sweep with a
// busy findings list, and the image and PDF of a page at the window's size.
// Baselines, measured in the same run: a report with only its header (the
// cost of creating and closing a file) and the grab of the page alone (the
// cost every picture export pays before it encodes anything).
#include "analysis/analysis_tab.h"
#include "analysis/csv_report.h"
#include "analysis/page_exports.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int sweepPoints = 512;
constexpr int findingCount = 50;
const QSize pageSize(1200, 680);

// A page that looks like the tab: a row of controls, a table and the status
// bar; enough widgets that grabbing it costs what grabbing the tab costs.
struct BenchTab {
    std::unique_ptr<QWidget> page = std::make_unique<QWidget>();
    AnalysisTab tab;

    BenchTab()
    {
        auto* layout = new QVBoxLayout(page.get());
        auto* row = new QHBoxLayout;
        for (const char* caption : { "Start", "Stop", "CSV", "Image", "PDF", "Alert test" })
            row->addWidget(new QPushButton(QString::fromLatin1(caption)));
        row->addWidget(new QLabel(QStringLiteral("Idle")));
        layout->addLayout(row);
        auto* table = new QTableWidget(findingCount, 7);
        for (int r = 0; r < findingCount; ++r)
            for (int c = 0; c < 7; ++c)
                table->setItem(
                    r, c, new QTableWidgetItem(QStringLiteral("cell %1.%2").arg(r).arg(c)));
        layout->addWidget(table);
        tab.StatusBar = new QStatusBar;
        layout->addWidget(tab.StatusBar);
        tab.Page = page.get();
        // Grabbed without being shown, as the exports also work on a hidden tab.
        page->resize(pageSize);
        layout->activate();
    }

    void fillAnalysis()
    {
        for (int i = 0; i < sweepPoints; ++i) {
            tab.LastSweep.Freqs.append(2400000000ULL + 195312ULL * quint64(i));
            tab.LastSweep.Levels.append(-95.0 + (i * 37 % 500) / 10.0);
        }
        for (qint32 channel = 1; channel <= 13; ++channel)
            tab.ChannelPeaks.insert(channel, -60.0 - channel);
        for (int i = 0; i < findingCount; ++i) {
            Finding finding;
            finding.Title = QStringLiteral("Peak, unstable \"%1\"").arg(i);
            finding.FreqHz = 2412000000ULL + 5000000ULL * quint64(i % 13);
            finding.Level = -50.0 - i * 0.5;
            tab.FindingsList.append(finding);
        }
    }
};

void BM_Baseline_CsvReport_HeaderOnly(benchmark::State& state)
{
    BenchTab bench;
    for (auto _ : state)
        exportCsvReport(bench.tab);
}

void BM_CsvReport_512Points_50Findings(benchmark::State& state)
{
    BenchTab bench;
    bench.fillAnalysis();
    for (auto _ : state)
        exportCsvReport(bench.tab);
}

void BM_Baseline_GrabPage_1200x680(benchmark::State& state)
{
    BenchTab bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.page->grab());
}

void BM_ImageExport_1200x680(benchmark::State& state)
{
    BenchTab bench;
    for (auto _ : state)
        exportImageReport(bench.tab);
}

void BM_PdfExport_1200x680(benchmark::State& state)
{
    BenchTab bench;
    for (auto _ : state)
        exportPdfReport(bench.tab);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The exports write into the home directory; keep them out of the real one.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
