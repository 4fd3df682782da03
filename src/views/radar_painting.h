#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QString>

class QPainter;
struct Network;
struct RadarWidget;

// Side of a trail dot, and the offset of a network's name from its dot.
inline constexpr double radarMarkSize = 8.0;

// Opacity of a trail dot by age, newest first.
inline constexpr double trailFadeNewest = 0.8;
inline constexpr double trailFadeMiddle = 0.35;
inline constexpr double trailFadeOldest = 0.15;
inline constexpr int radarTrailLength = 5;

// Trail colour ramp: red through yellow to green as the level rises.
inline constexpr double colorScale = 255.0;
inline constexpr double greenBase = 60.0;
inline constexpr double greenSlope = 195.0;
inline constexpr double redSlope = 180.0;

inline const QColor radarBackgroundColor = QColor(10, 20, 30);
inline const QColor radarRingColor = QColor(0, 120, 0);
inline const QColor radarCrossColor = QColor(0, 180, 0);
inline const QColor radarSweepColor = QColor(0, 255, 0);
inline const QColor radarOutlineColor = QColor(0, 0, 0);
inline const QColor radarDotColor = QColor(0, 255, 0);
inline const QColor radarLabelColor = QColor(180, 255, 180);
inline const QColor radarCaptionColor = QColor(200, 200, 200);
inline constexpr int radarSweepWidth = 2;
inline constexpr double radarDotSize = 10.0;

inline const QString radarCaption =
    QStringLiteral("Stronger signals lie farther from the centre");

double radarRadius(double width, double height);
QPointF radarCentre(double width, double height);
// Distance from the centre of a dot with the given level fraction.
double radarBlipDistance(double fraction, double radius);
// The point at a distance from the centre in the direction of a radar angle:
// angle 0 points right, angles grow counter-clockwise on the screen.
QPointF radarPoint(double cx, double cy, double angle, double distance);
// Opacity of a trail sample of the given age (0 = newest, below radarTrailLength).
double trailAgeFactor(int age);
QColor levelColor(qint32 level, double age);

// The rings, cross and background only change with the widget's size, so a
// repaint can copy them instead of stroking dashed circles again.
struct RadarBackdrop {
    QSize Size;
    qreal PixelRatio = 0;
    QPixmap Pixmap;
};

// Paints the radar onto its widget; call from its paint event. With a
// backdrop the static part is drawn once per size and reused.
void paintRadar(RadarWidget& radar, RadarBackdrop* backdrop = nullptr);
void paintRadarTrails(const RadarWidget& radar, QPainter& painter, double cx, double cy, double r);
void paintRadarNetwork(const RadarWidget& radar, QPainter& painter, double cx, double cy, double r,
                       Network& network);
