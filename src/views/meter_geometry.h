#pragma once

#include <QLine>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QtGlobal>

// Shared with the radar, which uses the same values: the gauge radius as a
// share of the smaller widget side, and how far a dot travels from the
// strongest to the weakest level, as a share of that radius.
inline constexpr double radarRadiusFactor = 0.42;
inline constexpr double blipDistanceSpan = 0.85;

// Degrees per animation tick; at 45 ms a tick the sweep turns once in about 4 s.
inline constexpr double meterSweepStep = 4.0;
// One pulse grows over 50 ticks, a little over 2 s.
inline constexpr double pulseStep = 0.02;
// The pulsing ring grows from 0.15 R out to the meter radius.
inline constexpr double pulseBase = 0.15;
inline constexpr double pulseSpan = 0.85;
// Three dashed rings at a third, two thirds and all of the radius.
inline constexpr double meterRingDivisor = 3.0;
// The dot's fixed direction: up and a little to the right (about 72 degrees),
// clear of the text line at the bottom.
inline constexpr double meterDotAngle = 1.25;
inline constexpr double meterDotInset = 8.0;
inline constexpr double meterDotSize = 16.0;
// Log-distance path loss: -50 dBm counts as one metre, and every 30 dB
// below it (an indoor path-loss exponent of 3) multiplies the distance by 10.
inline constexpr double distanceRefLevel = -50.0;
inline constexpr double distanceDivisor = 30.0;

// Distance from the text line's baseline origin to the left and bottom edges.
inline constexpr int meterTextMargin = 20;

// Where one paint of a widget of the given size puts the gauge.
struct MeterGeometry {
    double Width = 0;
    double Height = 0;
    double Radius = 0;
    double CentreX = 0;
    double CentreY = 0;
};

MeterGeometry meterGeometry(const QSize& size);
double pulseRingRadius(double pulsePhase, double radius);
double fixedRingRadius(int ring, double radius);
QRectF circleRect(double centreX, double centreY, double radius);
QLine sweepLine(const MeterGeometry& geometry, double sweepAngle);
// Strong networks sit near the centre, weak ones far out.
double targetDistance(qint32 level, double radius);
QRectF targetDotRect(const MeterGeometry& geometry, double distance);
QPoint meterTextOrigin(const MeterGeometry& geometry);

// Estimated distance in metres for a signal level in dBm.
double levelToDistance(qint32 level);
