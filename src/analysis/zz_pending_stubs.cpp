// Temporary stand-ins for operations that are being written elsewhere, so
// this branch links and its tests run. Removed when the real ones land.

#include "analysis/analysis_profile.h"
#include "analysis/analysis_tab.h"
#include "analysis/analysis_update.h"
#include "analysis/band_grid.h"
#include "analysis/csv_report.h"
#include "analysis/page_exports.h"
#include "analysis/peak_bars.h"
#include "analysis/sweep_callbacks.h"
#include "analysis/waterfall.h"
#include "platform/processor_load.h"
#include "platform/tasks.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <cstring>

// Reads nothing: the caller gets a fresh default profile together with Error::none().
LoadedProfile loadAnalysisProfile()
{
    return { std::make_shared<AnalysisProfile>(), QString(), Error::none() };
}

// The paint hook holds the record by bare address, so the caller must keep the returned pointer
// for as long as the widget can paint.
std::shared_ptr<WaterfallWidget> newWaterfallWidget(QWidget* parent)
{
    auto w = std::make_shared<WaterfallWidget>();
    w->Widget = new HookedWidget<QWidget>(parent);
    w->Widget->setMinimumSize(400, 300);
    // The level range that feedWaterfall spreads over the colour ramp: -100 is its cold end and
    // -40 its hot end.
    w->LevelLow = -100;
    w->LevelHigh = -40;
    WaterfallWidget* record = w.get();
    w->Widget->paintHook = [record](QPaintEvent*, const auto&) {
        QPainter painter(record->Widget);
        painter.fillRect(record->Widget->rect(), QColor(15, 20, 30));
        if (!record->Image.isNull())
            painter.drawImage(0, 0, record->Image);
    };
    return w;
}

// Moves the picture down by one row and draws the sweep into row 0, one colour per pixel column.
// An empty list or a widget without area leaves the picture as it was.
void feedWaterfall(WaterfallWidget& w, const FrequencyList& frequencies, const LevelList& levels)
{
    if (frequencies.isEmpty() || levels.isEmpty() || w.Widget->width() == 0
        || w.Widget->height() == 0)
        return;
    // A null image has size 0 x 0, so this covers the first feed as well as a resized widget.
    // Either way the picture starts afresh and earlier rows are lost.
    if (w.Image.size() != w.Widget->size()) {
        w.Image = QImage(w.Widget->size(), QImage::Format_RGB32);
        w.Image.fill(QColor(10, 10, 20));
    }
    // Works from the bottom up so that each row is copied before it is overwritten; from the top
    // down, row 0 would spread over the whole image.
    for (int y = w.Image.height() - 1; y > 0; --y)
        memcpy(w.Image.scanLine(y), w.Image.scanLine(y - 1), size_t(w.Image.bytesPerLine()));
    const int width = w.Image.width();
    for (int x = 0; x < width; ++x) {
        // With 400 columns and 100 points, column 200 shows point 50 and column 399 gives 99.75,
        // so point 99. The upper limit keeps rounding from reaching past the last point.
        const int i = std::min(int(double(x) / width * levels.size()), levels.size() - 1);
        // A NaN must not get as far as the conversion to int below, so it counts as the lowest
        // level.
        const double level = qIsNaN(levels[i]) ? w.LevelLow : levels[i];
        // For example, level -70 gives 30 / 60 = 0.5, which is drawn as red 127, green 50, blue
        // 125.
        const double t = qBound(0.0, (level - w.LevelLow) / (w.LevelHigh - w.LevelLow), 1.0);
        w.Image.setPixel(x, 0, qRgb(int(255 * t), int(100 * (1 - t)), int(200 - 150 * t)));
    }
    w.Widget->update();
}

std::shared_ptr<ChannelPeakBarsWidget> newChannelPeakBarsWidget(QWidget* parent)
{
    auto w = std::make_shared<ChannelPeakBarsWidget>();
    w->Widget = new HookedWidget<QWidget>(parent);
    w->Widget->setMinimumSize(300, 200);
    return w;
}

void setIndicator(AnalysisTab& tab, const QString& text, const QString& colourName)
{
    tab.IndicatorLabel->setText(text);
    tab.IndicatorLabel->setStyleSheet(QStringLiteral("background:%1").arg(colourName));
}

void showTestAlert(AnalysisTab&)
{ }

// Finds the strongest level on each Wi-Fi channel. Points outside both bands are skipped, and
// lists of different lengths give an empty map, since levels are matched to frequencies by index.
QMap<qint32, double> peakPerChannel(const FrequencyList& frequencies, const LevelList& levels)
{
    QMap<qint32, double> peaks;
    if (frequencies.size() != levels.size())
        return peaks;
    for (int i = 0; i < frequencies.size(); ++i) {
        const quint64 mhz = frequencies[i] / 1000000ULL;
        qint32 channel = 0;
        // Integer division puts 2412 to 2416 MHz on channel 1 and 2437 on channel 6. 2484 is set
        // by hand because the formula would give 15, not 14.
        if (mhz >= 2412 && mhz <= 2484)
            channel = mhz == 2484 ? 14 : qint32((mhz - 2407) / 5);
        else if (mhz >= 5000 && mhz <= 5895)
            channel = qint32((mhz - 5000) / 5);
        if (channel == 0)
            continue;
        // The contains test has to come first: operator[] would insert 0 for a new channel, and
        // negative levels would never exceed that.
        if (!peaks.contains(channel) || levels[i] > peaks[channel])
            peaks[channel] = levels[i];
    }
    return peaks;
}

// An empty sweep changes nothing; otherwise the peaks and the latest sweep are replaced, so
// ChannelPeaks describes this sweep alone.
void analysisTick(AnalysisTab& tab, FrequencyList frequencies, LevelList levels)
{
    if (frequencies.isEmpty() || levels.isEmpty())
        return;
    feedWaterfall(*tab.Waterfall, frequencies, levels);
    tab.ChannelPeaks = peakPerChannel(frequencies, levels);
    tab.LastSweep = { frequencies, levels, QDateTime::currentDateTime(), 0 };
}

void newAnalysisCallbacks(AnalysisTab& tab)
{
    auto callbacks = std::make_shared<AnalysisWorkerCallbacks>();
    AnalysisTab* record = &tab;
    callbacks->OnSweep = [record](FrequencyList f, LevelList l) {
        // Captures the lists by reference, which holds only because runOnGuiThread does not return
        // before the work is done.
        runOnGuiThread([&] { analysisTick(*record, std::move(f), std::move(l)); });
    };
    callbacks->OnStatus
        = [record](QString text) { runOnGuiThread([&] { record->StatusBar->showMessage(text); }); };
    tab.Callbacks = callbacks;
}

// Six decimals of a MHz value keep single hertz. Zeros go first and then a bare point, so
// 2412500000 becomes "2412.5" and 2400000000 becomes "2400": the point stops the loop before it
// reaches the zeros of the whole number.
QString formatEntry(quint64 hz)
{
    QString text = QString::number(double(hz) / 1e6, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

void onAnalysisStart(AnalysisTab&)
{ }
void onAnalysisStop(AnalysisTab&)
{ }
void exportCsvReport(AnalysisTab&)
{ }
void exportImageReport(AnalysisTab&)
{ }
void exportPdfReport(AnalysisTab&)
{ }

std::shared_ptr<ProcessorLoadSampler> newProcessorLoadSampler()
{
    return std::make_shared<ProcessorLoadSampler>();
}
