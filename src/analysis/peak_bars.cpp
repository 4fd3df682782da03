/*
 * Draws one bar per channel for the latest peaks and shows a tool tip for the bar under the mouse.
 * setChannelPeaks replaces the list under Mu and asks for a repaint; painting and tool tips each
 * take a copy under the same lock and work on that. Drawing and mouse lookup both rely on barPitch
 * and barsLeftMargin, so a layout change must reach both or the tip names the wrong bar.
 */
#include "analysis/peak_bars.h"

#include "analysis/analysis_scales.h"
#include "analysis/analysis_texts.h"
#include "core/fixed_format.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMutexLocker>
#include <QPainter>
#include <QPen>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

static constexpr int minimumWidth = 350;
static constexpr int minimumHeight = 200;
// Room that the plot leaves beside and above/below the bars, in pixels.
static constexpr double sideRoom = 40.0;
// The bars stand 20 pixels above the bottom, with the numbers in the strip below. The plot is 40
// pixels shorter than the widget, so a full bar ends 20 pixels from the top, just under the
// caption's baseline at 18.
static constexpr int baselineRoom = 20;
static constexpr int numberBaselineRoom = 5;
static constexpr int emptyTextX = 10;
static constexpr int emptyTextY = 20;
static constexpr int captionX = 8;
static constexpr int captionY = 18;
static constexpr int barRed = 60;
static constexpr int barBlue = 200;
static constexpr double barGreenScale = 100.0;
static constexpr int levelDecimals = 1;
// Smaller channel numbers cannot be read; where they do not fit even at
// this size, a number that would run into the one before it is left out
// (the bar's tool tip still names its channel).
static constexpr int smallestNumberPixels = 10;
static constexpr int numberGap = 4;

bool channelPeakLess(const ChannelPeak& a, const ChannelPeak& b)
{
    return a.Channel < b.Channel;
}

double channelPeakFraction(double level)
{
    const double t = (level - plotLevelFloor) / barLevelSpan;
    // NaN compares false with every number, so the clamp cannot be relied on to remove it, and
    // drawBars casts values made from this share to int.
    if (std::isnan(t))
        return 0;
    return qBound(0.0, t, 1.0);
}

// Distance between the left edges of neighbouring bars: 440 pixels and 4 items give (440 - 40) / 4
// = 100. It is zero or negative for widths up to 40, which callers have to expect.
static double barPitch(int width, int count)
{
    return (width - sideRoom) / count;
}

// With a pitch of 100, x = 250 lies 230 past the margin and gives floor(2.3) = 2. The gap to the
// right of a bar counts as part of that bar.
int channelPeakIndexAt(double x, int width, int count)
{
    if (count <= 0)
        return -1;
    const double pitch = barPitch(width, count);
    const double dx = x - barsLeftMargin;
    // Written as a negation so that a NaN pitch is turned away too.
    if (!(pitch > 0) || dx < 0)
        return -1;
    // Compared before the conversion, so no out-of-range value becomes an int.
    const double index = std::floor(dx / pitch);
    if (!(index < count))
        return -1;
    return static_cast<int>(index);
}

QString channelPeakToolTipText(const ChannelPeak& peak)
{
    if (std::isnan(peak.Level))
        return peakBarsNoLevelTipFormat.arg(peak.Channel);
    return peakBarsTipFormat.arg(peak.Channel).arg(formatFixed(peak.Level, levelDecimals));
}

void setChannelPeaks(ChannelPeakBarsWidget& widget, const QMap<qint32, double>& peaks)
{
    {
        // The lock ends with this block, before the repaint is requested, so readers never see a
        // half-filled list and update() runs without the lock.
        QMutexLocker lock(&widget.Mu);
        widget.Items.clear();
        for (auto it = peaks.constBegin(); it != peaks.constEnd(); ++it)
            widget.Items.append(ChannelPeak { it.key(), it.value() });
        std::sort(widget.Items.begin(), widget.Items.end(), channelPeakLess);
    }
    if (widget.Widget)
        widget.Widget->update();
}

static QVector<ChannelPeak> copyItems(ChannelPeakBarsWidget& widget)
{
    // Painting and tool tips use the copy after the lock is released, so slow drawing does not
    // hold up setChannelPeaks.
    QMutexLocker lock(&widget.Mu);
    return widget.Items;
}

// With many channels the pitch gets narrow; a somewhat smaller font keeps
// the numbers within their bars, so neighbouring numbers stay apart.
static QFont numberFont(const QFont& base, const QVector<ChannelPeak>& items, double pitch)
{
    // Longest by number of characters, not by measured pixels; among equally long numbers the
    // first one is kept.
    QString widest;
    for (const ChannelPeak& item : items) {
        const QString text = QString::number(item.Channel);
        if (text.size() > widest.size())
            widest = text;
    }
    QFont font = base;
    int pixels = QFontInfo(base).pixelSize();
    // Shrinks one pixel at a time until the number fits the bar's 70 percent of the pitch, for
    // example 21 pixels at a pitch of 30. It stops at the smallest size even if the number is
    // still too wide; channelNumbersShown then thins the numbers out. A base font already that
    // small is left unchanged.
    while (pixels > smallestNumberPixels
        && QFontMetrics(font).horizontalAdvance(widest) > barWidthFraction * pitch) {
        --pixels;
        font.setPixelSize(pixels);
    }
    return font;
}

QVector<bool> channelNumbersShown(
    const QVector<ChannelPeak>& items, int width, const QFontMetrics& metrics)
{
    const double pitch = barPitch(width, items.size());
    QVector<bool> shown(items.size(), false);
    double x = barsLeftMargin;
    // The lowest int lets the first number through wherever it starts.
    int numbersEnd = std::numeric_limits<int>::min();
    for (int i = 0; i < items.size(); ++i) {
        const int numberX = static_cast<int>(x);
        // Only numbers that are shown move numbersEnd. With a pitch of 10 and numbers 14 pixels
        // wide, the one at 20 reserves up to 38, so the one at 30 is left out and the one at 40 is
        // shown.
        if (numberX >= numbersEnd) {
            shown[i] = true;
            numbersEnd = numberX + metrics.horizontalAdvance(QString::number(items[i].Channel))
                + numberGap;
        }
        x += pitch;
    }
    return shown;
}

static void drawBars(QPainter& painter, const QVector<ChannelPeak>& items, int width, int height)
{
    const double pitch = barPitch(width, items.size());
    const double plotHeight = height - sideRoom;
    const int base = height - baselineRoom;
    painter.setFont(numberFont(painter.font(), items, pitch));
    // Measured after setFont, because the choice of numbers has to match the size they are drawn
    // in.
    const QFontMetrics metrics(painter.font());
    const QVector<bool> shown = channelNumbersShown(items, width, metrics);
    double x = barsLeftMargin;
    for (int i = 0; i < items.size(); ++i) {
        const ChannelPeak& item = items[i];
        const double t = channelPeakFraction(item.Level);
        const double h = t * plotHeight;
        // y grows downwards, so the top is the base minus the bar's height. At a height of 200 and
        // a share of 0.5, the bar is 80 high and runs from 100 to 180.
        const double y = base - h;
        const QColor colour(barRed, static_cast<int>(t * barGreenScale + barGreenBase), barBlue);
        painter.fillRect(static_cast<int>(x), static_cast<int>(y),
            static_cast<int>(barWidthFraction * pitch), static_cast<int>(h), colour);
        if (shown[i]) {
            painter.setPen(QColor(peakBarsLabelColor));
            painter.drawText(
                static_cast<int>(x), height - numberBaselineRoom, QString::number(item.Channel));
        }
        x += pitch;
    }
}

void paintChannelPeakBars(ChannelPeakBarsWidget& widget)
{
    if (!widget.Widget)
        return;
    const int width = widget.Widget->width();
    const int height = widget.Widget->height();
    QPainter painter;
    if (!painter.begin(widget.Widget))
        return;
    painter.fillRect(QRect(0, 0, width, height), QColor(peakBarsBackgroundColor));
    const QVector<ChannelPeak> items = copyItems(widget);
    if (items.isEmpty()) {
        painter.setPen(QColor(peakBarsEmptyTextColor));
        painter.drawText(emptyTextX, emptyTextY, peakBarsEmptyText);
        painter.end();
        return;
    }
    // drawBars may leave a smaller font in the painter; the caption gets the original one back.
    const QFont captionFont = painter.font();
    drawBars(painter, items, width, height);
    painter.setFont(captionFont);
    painter.setPen(QColor(peakBarsLabelColor));
    painter.drawText(captionX, captionY, peakBarsCaption);
    painter.end();
}

void channelPeakBarsToolTip(ChannelPeakBarsWidget& widget, QMouseEvent* event)
{
    // One copy serves both the lookup and the text, so the index stays valid even if the peaks are
    // replaced meanwhile.
    const QVector<ChannelPeak> items = copyItems(widget);
    if (items.isEmpty() || !widget.Widget)
        return;
    const int i = channelPeakIndexAt(event->x(), widget.Widget->width(), items.size());
    if (i < 0)
        return;
    QToolTip::showText(event->globalPos(), channelPeakToolTipText(items.at(i)), widget.Widget,
        QRect(), peakBarsToolTipMs);
}

std::shared_ptr<ChannelPeakBarsWidget> newChannelPeakBarsWidget(QWidget* parent)
{
    auto bars = std::make_shared<ChannelPeakBarsWidget>();
    auto* widget = new HookedWidget<QWidget>(parent);
    bars->Widget = widget;
    widget->setMinimumSize(minimumWidth, minimumHeight);
    // Without tracking, Qt reports mouse moves only while a button is held, and the tool tip would
    // not appear on hovering.
    widget->setMouseTracking(true);
    // Both hooks hold a shared pointer to the chart state, which therefore lasts as long as they
    // do. The state points back with a plain pointer, so the two do not keep each other alive.
    widget->paintHook = [bars](QPaintEvent*, const auto&) { paintChannelPeakBars(*bars); };
    widget->mouseMoveHook
        = [bars](QMouseEvent* event, const auto&) { channelPeakBarsToolTip(*bars, event); };
    return bars;
}
