#pragma once

#include "views/radar_widget.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QVector>
#include <vector>

class QPainter;
struct Network;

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

inline const QString radarCaption = QStringLiteral("Stronger signals lie farther from the centre");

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

// Between two scans only the sweep line moves, so a repaint can copy the
// frame without the sweep and redraw just the strip the sweep covers. The
// snapshot says which scan, history, size and font the copy was made for.
struct RadarFrameCache {
    struct Entry {
        const Network* Record = nullptr;
        QString Ssid;
        qint32 Level = 0;
        double Angle = 0;
        QRect Bounds; // everything the dot and its label can touch
        // The name laid out once for the scan, drawn with its baseline at
        // the label's origin; empty when the name must go through drawText.
        QList<QGlyphRun> Label;
        qreal LabelAscent = 0;
    };
    // One trail dot as the trails paint it, in painting order.
    struct Mark {
        QRectF Circle;
        QRect Bounds;
        QColor Fill;
    };
    QSize Size;
    qreal PixelRatio = 0;
    QImage::Format Format = QImage::Format_Invalid;
    QSize Dpi;
    QFont Font;
    std::vector<Entry> Entries;
    std::vector<Mark> Marks;
    QHash<QString, QVector<RadarSample>> History;
    QImage Backdrop; // background, rings and cross
    QImage Still; // the whole frame but the sweep
    QRect CaptionBounds;
    RadarFootprints Footprints;
};

// Paints the radar onto its widget; call from its paint event. With a cache
// the parts that did not change since the last paint are copied.
void paintRadar(RadarWidget& radar, RadarFrameCache* cache = nullptr);
// The pixels the sweep line towards the given end point can touch.
QRegion radarSweepFootprint(double cx, double cy, const QPointF& end);
// The same for the sweep line at an angle on a widget of the given size.
QRegion radarSweepRegion(const QSize& size, double sweepAngle);
void paintRadarTrails(const RadarWidget& radar, QPainter& painter, double cx, double cy, double r);
void paintRadarNetwork(
    const RadarWidget& radar, QPainter& painter, double cx, double cy, double r, Network& network);
