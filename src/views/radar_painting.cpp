#include "views/radar_painting.h"

#include "core/level_scale.h"
#include "core/network.h"
#include "core/radar_angle.h"
#include "views/radar_geometry.h"
#include "views/radar_widget.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr double innerDistance = 0.1;
constexpr double trailBlue = 60.0;
constexpr int ringCount = 4;
constexpr double captionMargin = 10.0;

QPoint truncated(double x, double y)
{
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

void paintBackdrop(QPainter& painter, double w, double h, double cx, double cy, double r)
{
    painter.fillRect(QRectF(0, 0, w, h), radarBackgroundColor);

    QPen ringPen(radarRingColor);
    ringPen.setStyle(Qt::DashLine);
    painter.setPen(ringPen);
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= ringCount; ++i) {
        const double ri = i * r * 0.25;
        painter.drawEllipse(QRectF(cx - ri, cy - ri, 2 * ri, 2 * ri));
    }

    painter.setPen(QPen(radarCrossColor));
    painter.drawLine(truncated(cx - r, cy), truncated(cx + r, cy));
    painter.drawLine(truncated(cx, cy - r), truncated(cx, cy + r));
}

void paintCachedBackdrop(QPainter& painter, const QWidget& widget, RadarBackdrop& backdrop,
                         double w, double h, double cx, double cy, double r)
{
    const qreal ratio = widget.devicePixelRatioF();
    if (backdrop.Size != widget.size() || backdrop.PixelRatio != ratio) {
        backdrop.Size = widget.size();
        backdrop.PixelRatio = ratio;
        backdrop.Pixmap = QPixmap(widget.size() * ratio);
        backdrop.Pixmap.setDevicePixelRatio(ratio);
        QPainter cache(&backdrop.Pixmap);
        paintBackdrop(cache, w, h, cx, cy, r);
    }
    painter.drawPixmap(0, 0, backdrop.Pixmap);
}

void paintSweep(QPainter& painter, double cx, double cy, double r, double angle)
{
    const QPointF end = radarPoint(cx, cy, angle, r);
    painter.setPen(QPen(radarSweepColor, radarSweepWidth));
    painter.drawLine(truncated(cx, cy), truncated(end.x(), end.y()));
}

} // namespace

double radarRadius(double width, double height)
{
    return radarRadiusFactor * std::min(width, height);
}

QPointF radarCentre(double width, double height)
{
    return QPointF(0.5 * width, 0.5 * height);
}

double radarBlipDistance(double fraction, double radius)
{
    return (innerDistance + blipDistanceSpan * fraction) * radius;
}

QPointF radarPoint(double cx, double cy, double angle, double distance)
{
    const double theta = angle * radianScale / radianDivisor;
    return QPointF(cx + std::cos(theta) * distance, cy - std::sin(theta) * distance);
}

double trailAgeFactor(int age)
{
    static constexpr double factors[radarTrailLength] = {trailFadeNewest, 0.5, trailFadeMiddle,
                                                         0.25, trailFadeOldest};
    return factors[std::clamp(age, 0, radarTrailLength - 1)];
}

QColor levelColor(qint32 level, double age)
{
    const double a = std::clamp(age, 0.0, 1.0);
    const double t = levelFraction(level);
    double red = colorScale;
    double green = colorScale;
    if (t < 0.5) {
        const double u = 2 * t;
        green = greenBase + greenSlope * u;
    } else {
        const double u = 2 * (t - 0.5);
        red = colorScale - redSlope * u;
    }
    return QColor(static_cast<int>(red), static_cast<int>(green), static_cast<int>(trailBlue),
                  static_cast<int>(a * colorScale));
}

void paintRadar(RadarWidget& radar, RadarBackdrop* backdrop)
{
    if (!radar.Widget)
        return;
    const double w = radar.Widget->width();
    const double h = radar.Widget->height();
    const double r = radarRadius(w, h);
    const QPointF centre = radarCentre(w, h);
    const double cx = centre.x();
    const double cy = centre.y();

    QPainter painter;
    if (!painter.begin(radar.Widget))
        return;

    if (backdrop)
        paintCachedBackdrop(painter, *radar.Widget, *backdrop, w, h, cx, cy, r);
    else
        paintBackdrop(painter, w, h, cx, cy, r);
    paintSweep(painter, cx, cy, r, radar.SweepAngle);
    paintRadarTrails(radar, painter, cx, cy, r);
    for (const NetworkRef& network : radar.Networks) {
        if (network)
            paintRadarNetwork(radar, painter, cx, cy, r, *network);
    }

    painter.setPen(QPen(radarCaptionColor));
    painter.drawText(QPoint(static_cast<int>(captionMargin),
                            static_cast<int>(h) - static_cast<int>(captionMargin)),
                     radarCaption);
}

void paintRadarTrails(const RadarWidget& radar, QPainter& painter, double cx, double cy, double r)
{
    const QPen outline(radarOutlineColor);
    const double offset = 4.0;
    for (auto it = radar.History.cbegin(); it != radar.History.cend(); ++it) {
        const QVector<RadarSample>& samples = it.value();
        const int n = samples.size();
        const int visited = std::min(n, radarTrailLength);
        for (int k = 0; k < visited; ++k) {
            const RadarSample& sample = samples[n - 1 - k];
            const double d = radarBlipDistance(sample.Fraction, r);
            const QPointF p = radarPoint(cx, cy, sample.Angle, d);
            painter.setBrush(QBrush(levelColor(sample.Level, trailAgeFactor(k))));
            painter.setPen(outline);
            painter.drawEllipse(
                QRectF(p.x() - offset, p.y() - offset, radarMarkSize, radarMarkSize));
        }
    }
}

void paintRadarNetwork(const RadarWidget&, QPainter& painter, double cx, double cy, double r,
                       Network& network)
{
    const double d = radarBlipDistance(levelFraction(network.Level), r);
    const QPointF p = radarPoint(cx, cy, network.RadarAngle, d);
    network.RadarX = p.x();
    network.RadarY = p.y();

    const double half = radarDotSize / 2;
    painter.setBrush(QBrush(radarDotColor));
    painter.setPen(QPen(radarOutlineColor));
    painter.drawEllipse(QRectF(p.x() - half, p.y() - half, radarDotSize, radarDotSize));

    painter.setPen(QPen(radarLabelColor));
    painter.drawText(truncated(p.x() + radarMarkSize, p.y() - radarMarkSize), network.Ssid);
}
