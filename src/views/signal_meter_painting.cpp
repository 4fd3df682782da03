/*
 * Paints one frame of the signal meter from back to front: background, pulse ring, dashed rings,
 * sweep line, then either the followed network's dot and text or a notice. Both public paint calls
 * run the same frame routine and differ only in whether a ring cache is handed down. The meter's
 * record is only read here; the cache is the one thing that lasts from frame to frame.
 */
#include "views/signal_meter_painting.h"

#include "core/fixed_format.h"
#include "core/texts.h"
#include "views/meter_geometry.h"
#include "views/signal_meter.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {

const QColor meterBackgroundColor(7, 10, 18);
const QColor pulseRingColor(0, 160, 120);
const QColor fixedRingColor(0, 200, 160);
const QColor meterSweepColor(0, 255, 180);
const QColor targetDotColor(0, 255, 180);
const QColor targetOutlineColor(0, 80, 60);
const QColor targetTextColor(180, 255, 220);
const QColor noTargetTextColor(140, 200, 180);
constexpr int meterSweepWidth = 3;
constexpr int fixedRingCount = 3;
constexpr int distanceDecimals = 1;

}  // namespace

static void strokeFixedRings(QPainter& painter, const MeterGeometry& g)
{
    QPen ringPen(fixedRingColor);
    ringPen.setStyle(Qt::DashLine);
    painter.setPen(ringPen);
    for (int k = 1; k <= fixedRingCount; ++k)
        painter.drawEllipse(circleRect(g.CentreX, g.CentreY, fixedRingRadius(k, g.Radius)));
}

// Strokes the rings once onto a transparent image and keeps the position of each pixel that took
// any colour. The painter's default is no antialiasing for shapes, so a pixel is either fully
// coloured or untouched and its position alone is enough to draw it again.
static void fillRingCache(MeterRingCache& cache, const QSize& size, const MeterGeometry& g)
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&layer);
        strokeFixedRings(painter, g);
    }
    cache.Size = size;
    cache.Points.clear();
    for (int y = 0; y < layer.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(line[x]) != 0)
                cache.Points.append(QPoint(x, y));
    }
}

static void drawFixedRings(
    QPainter& painter, const QWidget& widget, const MeterGeometry& g, MeterRingCache* cache)
{
    // The image has one pixel per widget unit. At a ratio of 1.5 a widget 400 units wide has 600
    // device pixels, which the kept points could not match.
    if (!cache || widget.devicePixelRatioF() != 1.0) {
        strokeFixedRings(painter, g);
        return;
    }
    // The geometry is worked out from the widget's size alone, so an equal size means equal rings.
    if (cache->Size != widget.size())
        fillRingCache(*cache, widget.size(), g);
    // A solid pen, because the gaps between the dashes are already absent from the points.
    painter.setPen(QPen(fixedRingColor));
    painter.drawPoints(cache->Points.constData(), cache->Points.size());
}

static void paintGauge(QPainter& painter, const SignalMeterWidget& meter, const MeterGeometry& g,
    MeterRingCache* cache)
{
    // This fill has to come first: the widget is marked opaque, so Qt does not clear the previous
    // frame for it.
    painter.fillRect(QRectF(0, 0, g.Width, g.Height), meterBackgroundColor);

    painter.setPen(QPen(pulseRingColor));
    painter.drawEllipse(
        circleRect(g.CentreX, g.CentreY, pulseRingRadius(meter.PulsePhase, g.Radius)));

    drawFixedRings(painter, *meter.Widget, g, cache);

    painter.setPen(QPen(meterSweepColor, meterSweepWidth));
    painter.drawLine(sweepLine(g, meter.SweepAngle));
}

static void paintTarget(QPainter& painter, const Network& target, const MeterGeometry& g)
{
    // drawEllipse fills with the current brush, so the brush is set only after the rings, which
    // must stay outlines.
    painter.setBrush(QBrush(targetDotColor, Qt::SolidPattern));
    painter.setPen(QPen(targetOutlineColor));
    painter.drawEllipse(targetDotRect(g, targetDistance(target.Level, g.Radius)));

    painter.setPen(QPen(targetTextColor));
    painter.drawText(meterTextOrigin(g), meterTargetText(target));
}

static void paintMeterFrame(SignalMeterWidget& meter, MeterRingCache* cache)
{
    // The gauge and the rings dereference the widget unchecked, so this test has to stay ahead of
    // them.
    if (!meter.Widget)
        return;
    const MeterGeometry g = meterGeometry(meter.Widget->size());
    QPainter painter;
    if (!painter.begin(meter.Widget))
        return;
    paintGauge(painter, meter, g, cache);
    // Chosen anew on each frame, so a new scan or selection shows at the next repaint.
    const NetworkRef target = chooseMeterTarget(meter);
    if (!target) {
        painter.setPen(QPen(noTargetTextColor));
        painter.drawText(meterTextOrigin(g), meterNoTargetText);
        return;
    }
    paintTarget(painter, *target, g);
}

void paintSignalMeter(SignalMeterWidget& meter)
{
    paintMeterFrame(meter, nullptr);
}

void paintSignalMeter(SignalMeterWidget& meter, MeterRingCache& cache)
{
    paintMeterFrame(meter, &cache);
}

NetworkRef chooseMeterTarget(const SignalMeterWidget& meter)
{
    // Without this return, an empty selection would match networks whose name is empty.
    if (meter.SelectedSsid.isEmpty())
        return nullptr;
    NetworkRef best;
    for (const NetworkRef& network : meter.Networks) {
        if (!network || network->Ssid != meter.SelectedSsid)
            continue;
        // The strict comparison keeps the earlier of equals: levels -60, -45, -45 give the second
        // entry.
        if (!best || network->Level > best->Level)
            best = network;
    }
    return best;
}

QString meterTargetText(const Network& network)
{
    // Zero marks a channel or extra value as missing, and the placeholder text is shown for it.
    const QString channel
        = network.Channel == 0 ? missingValueText : formatInteger(network.Channel);
    const QString extra
        = network.ExtraValue == 0 ? missingValueText : formatExtraValue(network.ExtraValue);
    // One pass over all five values, so a name holding "%1" stays as it is.
    return meterTargetFormat.arg(network.Ssid, formatInteger(network.Level),
        formatFixed(levelToDistance(network.Level), distanceDecimals), channel, extra);
}
