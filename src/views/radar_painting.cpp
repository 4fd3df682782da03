/*
 * Paints the radar: backdrop, sweep line, trail dots, network dots with names and the caption, in
 * that order. paintRadar either draws all of it directly or, given a cache and a suitable target,
 * lets refreshCache update two images, one of the backdrop alone and one with everything but the
 * sweep. paintFromCache then copies the second image and repaints only the strip around the sweep.
 * Both ways share the same helpers for positions and must keep the same order, or the strip would
 * differ from its surroundings. Both also store each network's current position in the network
 * itself.
 */
#include "views/radar_painting.h"

#include "core/level_scale.h"
#include "core/network.h"
#include "core/radar_angle.h"
#include "views/meter_geometry.h"
#include "views/radar_widget.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// A fraction of 0 still lands a tenth of the radius away from the centre, so such dots do not all
// pile up on one point.
constexpr double innerDistance = 0.1;
constexpr double trailBlue = 60.0;
constexpr double trailOffset = 4.0;
constexpr int ringCount = 4;
constexpr int captionMargin = 10;
// Length of one piece of the sweep's footprint, and how far the wide, square
// capped pen can reach beyond the line's centre.
constexpr double footprintPiece = 8.0;
constexpr int footprintMargin = 4;

// The cast drops the fraction. paintSweep and radarSweepFootprint both round this way, which keeps
// the strip on the line that is really drawn.
QPoint truncated(double x, double y)
{
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// The baseline start of a name, up and to the right of its dot. Painting and the cached bounds
// both use it, so a change here moves both together.
QPoint labelOrigin(const QPointF& dot)
{
    return truncated(dot.x() + radarMarkSize, dot.y() - radarMarkSize);
}

void paintDot(QPainter& painter, const QPointF& p)
{
    const double half = radarDotSize / 2;
    painter.setBrush(QBrush(radarDotColor));
    painter.setPen(QPen(radarOutlineColor));
    painter.drawEllipse(QRectF(p.x() - half, p.y() - half, radarDotSize, radarDotSize));
}

QRect markBounds(const QPointF& p, double side)
{
    // Two pixels beyond the circle leave room for its outline, and the rectangle is then rounded
    // outwards. A side of 8 around 50.5 gives 44.5 to 56.5, so 44 to 57.
    const double margin = side / 2 + 2;
    return QRectF(p.x() - margin, p.y() - margin, 2 * margin, 2 * margin).toAlignedRect();
}

// Every trail dot in painting order: key by key in the history's order,
// newest sample first.
std::vector<RadarFrameCache::Mark> trailMarks(
    const RadarWidget& radar, double cx, double cy, double r)
{
    std::vector<RadarFrameCache::Mark> marks;
    for (auto it = radar.History.cbegin(); it != radar.History.cend(); ++it) {
        const QVector<RadarSample>& samples = it.value();
        const int n = samples.size();
        // Only the newest samples are visited, counted from the end of the list: with 8 samples
        // and a limit of 5, the indexes are 7, 6, 5, 4 and 3. An empty list adds no marks.
        const int visited = std::min(n, radarTrailLength);
        for (int k = 0; k < visited; ++k) {
            const RadarSample& sample = samples[n - 1 - k];
            // A sample holds an angle and a fraction, not pixels, so old dots follow the radius
            // when the widget is resized.
            const double d = radarBlipDistance(sample.Fraction, r);
            const QPointF p = radarPoint(cx, cy, sample.Angle, d);
            marks.push_back(RadarFrameCache::Mark {
                QRectF(p.x() - trailOffset, p.y() - trailOffset, radarMarkSize, radarMarkSize),
                markBounds(p, radarMarkSize), levelColor(sample.Level, trailAgeFactor(k)) });
        }
    }
    return marks;
}

void paintMark(QPainter& painter, const RadarFrameCache::Mark& mark, const QPen& outline)
{
    painter.setBrush(QBrush(mark.Fill));
    painter.setPen(outline);
    painter.drawEllipse(mark.Circle);
}

void paintMarks(QPainter& painter, const std::vector<RadarFrameCache::Mark>& marks)
{
    const QPen outline(radarOutlineColor);
    for (const RadarFrameCache::Mark& mark : marks)
        paintMark(painter, mark, outline);
}

// Control and separator characters might be taken as line breaks by a
// layout, but not by drawText at a point, so such names are left to drawText.
bool oneLine(const QString& text)
{
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

// Lays a name out once, as drawText at a point lays it out on this device:
// one line, no wrapping, in the painter's direction.
void layOutLabel(RadarFrameCache::Entry& entry, const QString& text, const QFont& font,
    QPaintDevice* device, Qt::LayoutDirection direction)
{
    // An empty label tells paintLabel to fall back to drawText, so every early return below leaves
    // a name that can still be painted.
    entry.Label.clear();
    entry.LabelAscent = 0;
    if (!oneLine(text))
        return;
    QTextLayout layout(text, font, device);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setNumColumns(text.size());
    // The glyphs are kept only if this one line took in the whole text, which a failing second
    // createLine confirms; otherwise part of the name would be lost.
    const bool whole = line.textLength() == text.size() && !layout.createLine().isValid();
    layout.endLayout();
    // paintLabel shifts the glyphs by the ascent alone, so a line that does not start at the
    // layout's origin would be painted in the wrong place.
    if (!whole || line.x() != 0 || line.y() != 0)
        return;
    entry.Label = layout.glyphRuns();
    entry.LabelAscent = line.ascent();
}

void paintLabel(
    QPainter& painter, const RadarFrameCache::Entry& entry, const QPointF& dot, const QString& text)
{
    painter.setPen(QPen(radarLabelColor));
    const QPoint origin = labelOrigin(dot);
    if (entry.Label.isEmpty()) {
        painter.drawText(origin, text);
        return;
    }
    // drawText starts from the baseline, but the glyph runs are placed relative to the top of the
    // layout. A baseline at y = 100 with an ascent of 12 therefore needs a top of 88.
    const QPointF topLeft(origin.x(), origin.y() - entry.LabelAscent);
    for (const QGlyphRun& run : entry.Label)
        painter.drawGlyphRun(topLeft, run);
}

QPoint captionOrigin(double h)
{
    return QPoint(captionMargin, static_cast<int>(h) - captionMargin);
}

void paintBackdrop(QPainter& painter, double w, double h, double cx, double cy, double r)
{
    painter.fillRect(QRectF(0, 0, w, h), radarBackgroundColor);

    QPen ringPen(radarRingColor);
    ringPen.setStyle(Qt::DashLine);
    painter.setPen(ringPen);
    // Without this an ellipse could be filled and hide the rings drawn before it.
    painter.setBrush(Qt::NoBrush);
    for (int i = 1; i <= ringCount; ++i) {
        // The rings sit at quarters of the radius: r = 200 gives 50, 100, 150 and 200. The factor
        // 0.25 belongs to ringCount, so change both together.
        const double ri = i * r * 0.25;
        painter.drawEllipse(QRectF(cx - ri, cy - ri, 2 * ri, 2 * ri));
    }

    painter.setPen(QPen(radarCrossColor));
    painter.drawLine(truncated(cx - r, cy), truncated(cx + r, cy));
    painter.drawLine(truncated(cx, cy - r), truncated(cx, cy + r));
}

QPointF sweepEnd(double cx, double cy, double r, double angle)
{
    return radarPoint(cx, cy, angle, r);
}

void paintSweep(QPainter& painter, double cx, double cy, const QPointF& end)
{
    painter.setPen(QPen(radarSweepColor, radarSweepWidth));
    painter.drawLine(truncated(cx, cy), truncated(end.x(), end.y()));
}

void paintCaption(QPainter& painter, double h)
{
    painter.setPen(QPen(radarCaptionColor));
    painter.drawText(captionOrigin(h), radarCaption);
}

// Everything drawn over the sweep line.
void paintOverlay(RadarWidget& radar, QPainter& painter, double h, double cx, double cy, double r)
{
    // Trails come first so that the current dots and names lie on top of them.
    paintRadarTrails(radar, painter, cx, cy, r);
    for (const NetworkRef& network : radar.Networks) {
        if (network)
            paintRadarNetwork(radar, painter, cx, cy, r, *network);
    }
    paintCaption(painter, h);
}

// Frames are cached only where the copy blends exactly like the widget's own
// surface: Qt's raster engine on a 32-bit image or pixmap.
QImage::Format targetFormat(QPainter& painter)
{
    // The engine's device is the surface that receives the pixels; the painter's own device would
    // be the widget, which has no image format to compare.
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice())
        return QImage::Format_Invalid;
    QPaintDevice* device = engine->paintDevice();
    QImage::Format format = QImage::Format_Invalid;
    if (device->devType() == QInternal::Image) {
        format = static_cast<QImage*>(device)->format();
    } else if (device->devType() == QInternal::Pixmap) {
        // A pixmap does not state an image format, so it is derived from the depth and the alpha
        // channel.
        const auto* pixmap = static_cast<QPixmap*>(device);
        if (pixmap->depth() == 32)
            format = pixmap->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                               : QImage::Format_RGB32;
    }
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
        return format;
    return QImage::Format_Invalid;
}

// Text on the layer must come out at the widget's size, so the layer takes
// the widget's resolution as well as its pixel ratio.
QImage newLayer(const QWidget& widget, qreal ratio, QImage::Format format)
{
    constexpr double metresPerInch = 0.0254;
    // The image is sized in device pixels: a 300 by 200 widget at ratio 1.5 needs 450 by 300.
    // Setting the ratio afterwards lets the painting code keep using widget coordinates.
    QImage image(widget.size() * ratio, format);
    // Opaque from the start, so that copying a layer never lets a pixel the
    // paint misses at a fractional pixel ratio show through.
    image.fill(radarBackgroundColor);
    image.setDevicePixelRatio(ratio);
    // Images store resolution per metre: 96 dpi divided by 0.0254 gives about 3779.5, rounded to
    // 3780.
    image.setDotsPerMeterX(qRound(widget.logicalDpiX() / metresPerInch));
    image.setDotsPerMeterY(qRound(widget.logicalDpiY() / metresPerInch));
    return image;
}

QRect textBounds(const QFontMetrics& metrics, const QPoint& origin, const QString& text)
{
    const int margin = 4;
    // Glyphs can reach beyond their advance width, so the inked area and the advance box are
    // joined. The box starts at minus the ascent because the origin lies on the baseline.
    const QRect ink = metrics.boundingRect(text);
    const QRect advance(0, -metrics.ascent(), metrics.horizontalAdvance(text), metrics.height());
    return ink.united(advance).translated(origin).adjusted(-margin, -margin, margin, margin);
}

bool sameScene(const RadarFrameCache& cache, const RadarWidget& radar)
{
    // Equal sizes are needed before the loops: the first one uses the same index on both lists.
    if (cache.Entries.size() != radar.Networks.size()
        || cache.History.size() != radar.History.size())
        return false;
    for (size_t i = 0; i < cache.Entries.size(); ++i) {
        const RadarFrameCache::Entry& entry = cache.Entries[i];
        const Network* network = radar.Networks[i].get();
        // Record is only compared here, not followed. The address alone is not enough, because a
        // network can change in place, so the values that affect its painting are compared too.
        if (entry.Record != network)
            return false;
        if (network
            && (entry.Level != network->Level || entry.Angle != network->RadarAngle
                || entry.Ssid != network->Ssid))
            return false;
    }
    // The cache holds a copy of the history, so changing any list detaches it
    // onto new storage.
    for (auto it = cache.History.cbegin(); it != cache.History.cend(); ++it) {
        // The key counts already match, so finding each cached key also shows that the radar has
        // no additional one.
        const auto found = radar.History.constFind(it.key());
        if (found == radar.History.cend() || found->constData() != it->constData()
            || found->size() != it->size())
            return false;
    }
    return true;
}

void rebuildStill(RadarFrameCache& cache, RadarWidget& radar, const QFont& font,
    Qt::LayoutDirection direction, double h, double cx, double cy, double r)
{
    cache.Font = font;
    cache.History = radar.History;
    // A scan refills the layer in place: a fresh copy of a window-sized
    // image every few seconds mostly cost page faults.
    const bool reuse = !cache.Still.isNull() && cache.Still.isDetached()
        && cache.Still.size() == cache.Backdrop.size()
        && cache.Still.format() == cache.Backdrop.format()
        && cache.Still.bytesPerLine() == cache.Backdrop.bytesPerLine()
        && cache.Still.devicePixelRatio() == cache.Backdrop.devicePixelRatio();
    // The raw copy is valid only because size, format and bytes per line agree. A Still that
    // shared its pixels would be copied by bits() before the write, losing the gain. Resolution
    // needs no check, since refreshCache drops Still when it changes.
    if (reuse) {
        std::copy_n(cache.Backdrop.constBits(), cache.Backdrop.sizeInBytes(), cache.Still.bits());
    } else {
        // The assignment only shares the pixels; detaching gives Still its own, so the overlay
        // cannot end up on the backdrop.
        cache.Still = cache.Backdrop;
        cache.Still.detach();
    }
    {
        // The block ends this painter before the finished image is used. A painter on an image
        // does not start with the widget painter's font, so it is set explicitly.
        QPainter layer(&cache.Still);
        layer.setFont(font);
        // A painter on an image takes the direction from each text, one on
        // the widget the widget's, so mixed names came out in another order.
        layer.setLayoutDirection(direction);
        paintOverlay(radar, layer, h, cx, cy, r);
    }
    // Measured for the widget, so that the bounds fit the text at the widget's resolution.
    const QFontMetrics metrics(font, radar.Widget);
    cache.Entries.clear();
    cache.Entries.reserve(radar.Networks.size());
    // A null network gets an entry as well, so entry i always belongs to network i; sameScene and
    // paintFromCache depend on that pairing.
    for (const NetworkRef& network : radar.Networks) {
        RadarFrameCache::Entry entry;
        entry.Record = network.get();
        if (network) {
            entry.Ssid = network->Ssid;
            entry.Level = network->Level;
            entry.Angle = network->RadarAngle;
            // These coordinates were just written by paintOverlay through paintRadarNetwork, so
            // the entries have to be filled after the overlay is painted.
            const QPointF p(network->RadarX, network->RadarY);
            entry.Bounds = markBounds(p, radarDotSize)
                               .united(textBounds(metrics, labelOrigin(p), network->Ssid));
            layOutLabel(entry, network->Ssid, font, radar.Widget, direction);
        }
        cache.Entries.push_back(std::move(entry));
    }
    cache.Marks = trailMarks(radar, cx, cy, r);
    cache.CaptionBounds = textBounds(metrics, captionOrigin(h), radarCaption);
}

// Brings the cached layers up to date; false when the target cannot use them.
bool refreshCache(RadarFrameCache& cache, RadarWidget& radar, QPainter& painter, double w, double h,
    double cx, double cy, double r)
{
    // Returning false leaves the widget's painter untouched, so paintRadar can go on with a full
    // paint.
    const QImage::Format format = targetFormat(painter);
    if (format == QImage::Format_Invalid)
        return false;
    const QSize size = radar.Widget->size();
    const qreal ratio = radar.Widget->devicePixelRatioF();
    const QSize dpi(radar.Widget->logicalDpiX(), radar.Widget->logicalDpiY());
    const bool sameFrame = cache.Size == size && cache.PixelRatio == ratio && cache.Format == format
        && cache.Dpi == dpi;
    if (!sameFrame) {
        cache.Size = size;
        cache.PixelRatio = ratio;
        cache.Format = format;
        cache.Dpi = dpi;
        cache.Backdrop = newLayer(*radar.Widget, ratio, format);
        // An empty Still makes rebuildStill start from a new copy of the backdrop, with its new
        // size, format and resolution.
        cache.Still = QImage();
        QPainter layer(&cache.Backdrop);
        paintBackdrop(layer, w, h, cx, cy, r);
    }
    // The sweep angle takes no part in this check, so a frame in which only the sweep has moved
    // rebuilds neither image.
    if (!sameFrame || cache.Font != painter.font() || !sameScene(cache, radar))
        rebuildStill(cache, radar, painter.font(), painter.layoutDirection(), h, cx, cy, r);
    return true;
}

// Copies the frame without the sweep, then paints every layer again, in
// order, clipped to the sweep's strip. Outside the strip the copy is what a
// full paint would give; inside it the clipped paint is.
void paintFromCache(
    RadarFrameCache& cache, RadarWidget& radar, QPainter& painter, double cx, double cy, double r)
{
    for (const NetworkRef& network : radar.Networks) {
        if (!network)
            continue;
        // The same formula as in paintRadarNetwork, so the stored positions are current on frames
        // that rebuild nothing.
        const QPointF p = radarPoint(
            cx, cy, network->RadarAngle, radarBlipDistance(levelFraction(network->Level), r));
        network->RadarX = p.x();
        network->RadarY = p.y();
    }
    // The layers are opaque, so copying their pixels gives what blending them
    // would, without reading the target: on a translucent window surface
    // blending a whole frame was most of the cost of a repaint.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, cache.Still);

    const QPointF end = sweepEnd(cx, cy, r, radar.SweepAngle);
    const QRegion& strip = radarSweepRegion(cache.Footprints, cache.Size, radar.SweepAngle);
    // Set only after the whole frame has been copied; from here on, drawing is limited to the
    // strip.
    painter.setClipRegion(strip);
    // Wipes the strip back to the bare backdrop, because the sweep belongs below the dots and
    // names. Painting the overlay over the copied one instead would blend translucent trail dots
    // twice and make them darker or denser.
    painter.drawImage(0, 0, cache.Backdrop);
    // Trail colours carry alpha, so normal blending must be back before anything is painted over
    // the backdrop.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintSweep(painter, cx, cy, end);
    // Marks and names wholly outside the strip would draw nothing.
    const QPen outline(radarOutlineColor);
    for (const RadarFrameCache::Mark& mark : cache.Marks) {
        if (strip.intersects(mark.Bounds))
            paintMark(painter, mark, outline);
    }
    for (size_t i = 0; i < radar.Networks.size(); ++i) {
        const NetworkRef& network = radar.Networks[i];
        // Indexing is valid because refreshCache has just matched or rebuilt the entries for this
        // same list.
        const RadarFrameCache::Entry& entry = cache.Entries[i];
        if (!network || !strip.intersects(entry.Bounds))
            continue;
        const QPointF p(network->RadarX, network->RadarY);
        paintDot(painter, p);
        paintLabel(painter, entry, p, network->Ssid);
    }
    if (strip.intersects(cache.CaptionBounds))
        paintCaption(painter, cache.Size.height());
}

} // namespace

double radarRadius(double width, double height)
{
    // Based on the smaller side, so the circle fits whichever way the widget is stretched.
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
    // Angle 0 points right. The sine is subtracted because y grows downwards in a widget, so a
    // growing angle turns counter-clockwise.
    return QPointF(cx + std::cos(theta) * distance, cy - std::sin(theta) * distance);
}

double trailAgeFactor(int age)
{
    static constexpr double factors[radarTrailLength]
        = { trailFadeNewest, 0.5, trailFadeMiddle, 0.25, trailFadeOldest };
    // Age 0 is the newest sample; an age outside the table takes the nearest end, so a larger age
    // fades no further than the oldest factor.
    return factors[std::clamp(age, 0, radarTrailLength - 1)];
}

QColor levelColor(qint32 level, double age)
{
    const double a = std::clamp(age, 0.0, 1.0);
    const double t = levelFraction(level);
    double red = colorScale;
    double green = colorScale;
    // The lower half keeps red full while green rises, the upper half keeps green full while red
    // falls. Each half stretches t to a range of 0 to 1, so t = 0.25 and t = 0.75 both give u =
    // 0.5. The halves meet without a jump only while greenBase plus greenSlope equals colorScale.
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

QRegion radarSweepFootprint(double cx, double cy, const QPointF& end)
{
    const QPointF from(truncated(cx, cy));
    const QPointF to(truncated(end.x(), end.y()));
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    // One box around a slanted line would cover a large part of the radar, so the line is cut into
    // short pieces with a small box each. A length of 100 gives 12.5, so 13 pieces; a length of 0
    // still gives one, which the margin widens to 8 by 8.
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / footprintPiece)));
    QRegion region;
    for (int i = 0; i < pieces; ++i) {
        const QPointF a = from + (to - from) * (double(i) / pieces);
        const QPointF b = from + (to - from) * (double(i + 1) / pieces);
        // A piece can run left or upwards, which would give a negative width or height, so it is
        // normalised before it is rounded outwards and padded.
        region += QRectF(a, b).normalized().toAlignedRect().adjusted(
            -footprintMargin, -footprintMargin, footprintMargin, footprintMargin);
    }
    return region;
}

QRegion radarSweepRegion(const QSize& size, double sweepAngle)
{
    const double w = size.width();
    const double h = size.height();
    // Centre, radius and end point come from the same functions as in paintRadar, so the region
    // matches the painted sweep for this size and angle.
    const QPointF centre = radarCentre(w, h);
    return radarSweepFootprint(
        centre.x(), centre.y(), sweepEnd(centre.x(), centre.y(), radarRadius(w, h), sweepAngle));
}

void paintRadar(RadarWidget& radar, RadarFrameCache* cache)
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

    // Without a cache, or when refreshCache declines the target, the three calls below paint the
    // complete frame.
    if (cache && refreshCache(*cache, radar, painter, w, h, cx, cy, r)) {
        paintFromCache(*cache, radar, painter, cx, cy, r);
        return;
    }
    paintBackdrop(painter, w, h, cx, cy, r);
    paintSweep(painter, cx, cy, sweepEnd(cx, cy, r, radar.SweepAngle));
    paintOverlay(radar, painter, h, cx, cy, r);
}

void paintRadarTrails(const RadarWidget& radar, QPainter& painter, double cx, double cy, double r)
{
    paintMarks(painter, trailMarks(radar, cx, cy, r));
}

void paintRadarNetwork(
    const RadarWidget&, QPainter& painter, double cx, double cy, double r, Network& network)
{
    const double d = radarBlipDistance(levelFraction(network.Level), r);
    const QPointF p = radarPoint(cx, cy, network.RadarAngle, d);
    // Stored on the network for later readers; rebuildStill takes the bounds of the dot and its
    // name from here.
    network.RadarX = p.x();
    network.RadarY = p.y();
    paintDot(painter, p);
    painter.setPen(QPen(radarLabelColor));
    painter.drawText(labelOrigin(p), network.Ssid);
}
