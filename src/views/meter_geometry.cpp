/*
 * Computes the positions and sizes that the signal meter draws, without painting anything itself.
 * meterGeometry derives the centre and radius from the widget size, and the other functions place
 * the rings, sweep line, dot and text from those values. Screen y grows downwards, so sines are
 * subtracted and positive angles turn counter-clockwise.
 */
#include "views/meter_geometry.h"

#include "core/level_scale.h"
#include "core/radar_angle.h"

#include <algorithm>
#include <cmath>

MeterGeometry meterGeometry(const QSize& size)
{
    MeterGeometry g;
    g.Width = static_cast<double>(size.width());
    g.Height = static_cast<double>(size.height());
    // The smaller side sets the radius: a 200 by 100 widget has its centre at (100, 50) and a
    // radius of radarRadiusFactor times 100.
    g.Radius = radarRadiusFactor * std::min(g.Width, g.Height);
    g.CentreX = 0.5 * g.Width;
    g.CentreY = 0.5 * g.Height;
    return g;
}

// Linear in the phase: pulseBase times the radius at phase 0, and pulseBase plus pulseSpan times
// the radius at phase 1.
double pulseRingRadius(double pulsePhase, double radius)
{
    return (pulseSpan * pulsePhase + pulseBase) * radius;
}

double fixedRingRadius(int ring, double radius)
{
    // Multiplying by the double radius first keeps the division from being an integer one.
    return ring * radius / meterRingDivisor;
}

// The bounding square of a circle: centre (100, 50) and radius 40 give a left top corner of (60,
// 10) and sides of 80.
QRectF circleRect(double centreX, double centreY, double radius)
{
    return QRectF(centreX - radius, centreY - radius, 2 * radius, 2 * radius);
}

QLine sweepLine(const MeterGeometry& g, double sweepAngle)
{
    const double theta = sweepAngle * radianScale / radianDivisor;
    // Angle 0 points right from the centre. The casts cut off fractions, so the end may fall just
    // short of the exact point.
    return QLine(static_cast<int>(g.CentreX), static_cast<int>(g.CentreY),
        static_cast<int>(std::cos(theta) * g.Radius + g.CentreX),
        static_cast<int>(g.CentreY - std::sin(theta) * g.Radius));
}

// A level fraction of 1 still leaves a tenth of the radius, so the dot never sits on the centre:
// 20 pixels for a radius of 200.
double targetDistance(qint32 level, double radius)
{
    const double t = levelFraction(level);
    return (0.1 + (1 - t) * blipDistanceSpan) * radius;
}

// The direction is fixed and only the distance varies. The inset moves from the dot's centre to
// the rectangle's corner.
QRectF targetDotRect(const MeterGeometry& g, double distance)
{
    return QRectF(g.CentreX + std::cos(meterDotAngle) * distance - meterDotInset,
        g.CentreY - std::sin(meterDotAngle) * distance - meterDotInset, meterDotSize, meterDotSize);
}

QPoint meterTextOrigin(const MeterGeometry& g)
{
    return QPoint(meterTextMargin, static_cast<int>(g.Height) - meterTextMargin);
}

// The log-distance path loss formula: a level equal to distanceRefLevel gives 1, and one that is
// distanceDivisor lower gives 10.
double levelToDistance(qint32 level)
{
    return std::pow(10.0, (distanceRefLevel - static_cast<double>(level)) / distanceDivisor);
}
