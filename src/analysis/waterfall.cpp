#include "analysis/waterfall.h"

#include "analysis/analysis_scales.h"
#include "analysis/analysis_texts.h"
#include "analysis/frequency_format.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPen>
#include <QToolTip>
#include <cmath>
#include <cstring>

static constexpr int minimumWidth = 400;
static constexpr int minimumHeight = 300;
static constexpr int captionX = 8;
static constexpr int captionY = 18;
static constexpr double rampGreenScale = 100.0;
static constexpr QRgb opaque = 0xff000000u;

int waterfallPointIndex(double x, double width, int count)
{
    if (count <= 0 || !(width > 0))
        return -1;
    const double position = x / width * count;
    // Compared in floating point first: a NaN or an out-of-range value must
    // never reach the integer conversion.
    if (!(position >= 0))
        return 0;
    if (position >= count)
        return count - 1;
    return static_cast<int>(position);
}

// Keeps the low 8 bits, as a pixel channel; t is already within 0 to 1, so
// the value is finite and small.
static QRgb channelBits(double value)
{
    return static_cast<QRgb>(static_cast<int>(value)) & 0xffu;
}

QRgb waterfallRampValue(double level, double low, double high)
{
    if (!(low < high))
        return 0;
    double t = (level - low) / (high - low);
    if (std::isnan(t))
        t = 0;
    t = qBound(0.0, t, 1.0);
    const QRgb red = channelBits(rampRedScale * t + rampRedBase);
    const QRgb green = channelBits((1 - t) * rampGreenScale + rampGreenBase);
    const QRgb blue = channelBits(rampBlueTop - rampBlueScale * t);
    return red * 65536 + green * 256 + blue;
}

// The rows lie one after another in the image's memory, so moving all but
// the last row down by one row is a single overlapping move; it gives the
// same picture as copying pixel by pixel from the bottom up.
void scrollWaterfall(WaterfallWidget& widget)
{
    QImage& image = widget.Image;
    if (image.isNull() || image.height() < 2)
        return;
    const size_t rowBytes = static_cast<size_t>(image.bytesPerLine());
    uchar* bits = image.bits();
    std::memmove(bits + rowBytes, bits, rowBytes * static_cast<size_t>(image.height() - 1));
}

void drawWaterfallRow(WaterfallWidget& widget, const FrequencyList&, const LevelList& levels)
{
    QImage& image = widget.Image;
    if (image.isNull() || levels.isEmpty())
        return;
    const int width = image.width();
    const int count = levels.size();
    // Written straight into the top row; in Format_RGB32 that is what
    // setPixel stores for the value.
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(0));
    for (int x = 0; x < width; ++x) {
        const int i = waterfallPointIndex(x, width, count);
        row[x] = opaque | waterfallRampValue(levels.at(i), widget.LevelLow, widget.LevelHigh);
    }
}

void feedWaterfall(
    WaterfallWidget& widget, const FrequencyList& frequencies, const LevelList& levels)
{
    QMutexLocker lock(&widget.Mu);
    if (frequencies.isEmpty() || levels.isEmpty() || !widget.Widget)
        return;
    const int width = widget.Widget->width();
    const int height = widget.Widget->height();
    // A collapsed splitter leaves no room: keep everything for a later feed.
    if (width <= 0 || height <= 0)
        return;
    widget.Frequencies = frequencies;
    if (widget.Image.isNull() || widget.Image.width() != width || widget.Image.height() != height) {
        widget.Image = QImage(width, height, QImage::Format_RGB32);
        widget.Image.fill(QColor(waterfallFillColor));
    }
    scrollWaterfall(widget);
    drawWaterfallRow(widget, frequencies, levels);
    widget.Widget->update();
}

void paintWaterfall(WaterfallWidget& widget)
{
    if (!widget.Widget || widget.Widget->width() <= 0 || widget.Widget->height() <= 0)
        return;
    QPainter painter;
    if (!painter.begin(widget.Widget))
        return;
    painter.fillRect(QRect(0, 0, widget.Widget->width(), widget.Widget->height()),
        QColor(waterfallBackgroundColor));
    {
        QMutexLocker lock(&widget.Mu);
        if (!widget.Image.isNull()) {
            const QRect area(0, 0, widget.Image.width(), widget.Image.height());
            painter.drawImage(area, widget.Image, area);
        }
    }
    painter.setPen(QPen(QColor(waterfallCaptionColor)));
    painter.drawText(captionX, captionY, waterfallCaption);
    painter.end();
}

void waterfallClickToolTip(WaterfallWidget& widget, QMouseEvent* event)
{
    QMutexLocker lock(&widget.Mu);
    if (widget.Frequencies.isEmpty() || !widget.Widget)
        return;
    const int i
        = waterfallPointIndex(event->x(), widget.Widget->width(), widget.Frequencies.size());
    if (i < 0)
        return;
    widget.TipText = formatFrequency(widget.Frequencies.at(i));
    widget.TipGlobalPos = event->globalPos();
    widget.TipShown.start();
    QToolTip::showText(
        widget.TipGlobalPos, widget.TipText, widget.Widget, QRect(), waterfallToolTipMs);
}

void waterfallKeepClickToolTip(WaterfallWidget& widget, QMouseEvent* event)
{
    if (!widget.TipShown.isValid() || !widget.Widget)
        return;
    const qint64 left = waterfallToolTipMs - widget.TipShown.elapsed();
    widget.TipShown.invalidate();
    // A button that comes up outside has taken the pointer away: the tip ends
    // there, as it would on leaving the widget.
    if (left <= 0 || !widget.Widget->rect().contains(event->pos()))
        return;
    QToolTip::showText(
        widget.TipGlobalPos, widget.TipText, widget.Widget, QRect(), static_cast<int>(left));
}

std::shared_ptr<WaterfallWidget> newWaterfallWidget(QWidget* parent)
{
    auto waterfall = std::make_shared<WaterfallWidget>();
    auto* widget = new HookedWidget<QWidget>(parent);
    waterfall->Widget = widget;
    waterfall->LevelLow = plotLevelFloor;
    waterfall->LevelHigh = plotLevelCeiling;
    widget->setMinimumSize(minimumWidth, minimumHeight);
    widget->paintHook = [waterfall](QPaintEvent*, const auto&) { paintWaterfall(*waterfall); };
    widget->mousePressHook = [waterfall](QMouseEvent* event, const auto&) {
        waterfallClickToolTip(*waterfall, event);
    };
    widget->mouseReleaseHook = [waterfall](QMouseEvent* event, const auto&) {
        waterfallKeepClickToolTip(*waterfall, event);
    };
    return waterfall;
}
