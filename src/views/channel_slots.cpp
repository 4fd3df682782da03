/*
 * Holds what the two channel views share: the channel list of a band, slot and bar geometry, label
 * placement, fonts, name shortening and tool tips. A view takes a SlotLayout from the widget's
 * size, lets planBelowLabels choose font and rows for the numbers under the plot, then draws slot
 * by slot with the same index into channels, layout and plan. Labels above the bars are tested
 * against those already drawn in their row, so drawing order decides which of two colliding ones
 * appears. Hover records made during the paint are searched later by showChannelToolTip.
 */
#include "views/channel_slots.h"

#include "core/texts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRectF>
#include <QToolTip>
#include <QWidget>

// Labels are a little smaller than the widget's text so that a 5 GHz slot
// at the window's default size holds a channel-and-count label. The label
// rows are 15 pixels apart and the plot starts 50 pixels down, which bounds
// both sizes; below the smallest size a label is no longer legible.
static constexpr double labelFontScale = 0.85;
static constexpr int minLabelPixels = 7;
static constexpr int maxLabelPixels = 14;
static constexpr int minTitlePixels = 9;
static constexpr int maxTitlePixels = 24;
static constexpr int titleRightMargin = 10;
static constexpr int ssidWholeLimit = 6;
static constexpr int labelGap = 3;
static constexpr int rowCount = 2;

static const QString networkTipFormat = QStringLiteral("%1  (%2)  %3 dBm");
static const QString othersTipFormat = QStringLiteral("\u2026 and %1 more");
// Rich text would otherwise fold runs of spaces and wrap long lines.
static const QString tipPrefix = QStringLiteral("<p style='white-space:pre'>");
static const QString tipSuffix = QStringLiteral("</p>");

bool isFiveGhzKey(const QString& bandKey)
{
    return bandKey == fiveGhzBandKey;
}

const QVector<qint32>& bandChannels(const QString& bandKey)
{
    // The static lists live until the program ends, which allows returning a reference; their
    // order is the order of the slots.
    static const QVector<qint32> channels24 { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
    static const QVector<qint32> channels5 { 36, 40, 44, 48, 52, 56, 60, 64, 100, 104, 108, 112,
        116, 132, 136, 140, 149, 153, 157, 161, 165 };
    return isFiveGhzKey(bandKey) ? channels5 : channels24;
}

bool takesPart(const Network& network, const QString& bandKey)
{
    if (network.Channel == 0)
        return false;
    // Channels 1 to 14 belong to the 2.4 GHz view and other nonzero numbers to the 5 GHz view,
    // whether or not bandChannels has a slot for them.
    const bool is24 = network.Channel >= 1 && network.Channel <= 14;
    return isFiveGhzKey(bandKey) ? !is24 : is24;
}

SlotLayout slotLayout(const QSize& size, int channelCount)
{
    SlotLayout layout;
    layout.PlotW = size.width() - graphMarginTotal;
    layout.PlotH = size.height() - graphMarginTotal;
    // channelCount must not be zero; both lists of bandChannels have entries.
    layout.SlotW = layout.PlotW / channelCount;
    layout.Base = static_cast<int>(layout.PlotH + graphMargin);
    return layout;
}

BarGeometry barGeometry(const SlotLayout& layout, int index, double fraction)
{
    BarGeometry bar;
    bar.Height = fraction * layout.PlotH;
    bar.X = index * layout.SlotW + graphMargin;
    // Y grows downwards, so the top edge is found from the bottom: with PlotH 200 and fraction
    // 0.25 the bar is 50 high and starts 150 below the plot's top.
    bar.Top = layout.PlotH - bar.Height + graphMargin;
    bar.Centre = bar.X + 0.5 * layout.SlotW;
    return bar;
}

QRect barFillRect(const BarGeometry& bar, const SlotLayout& layout)
{
    return QRect(static_cast<int>(bar.X) + 2, static_cast<int>(bar.Top),
        static_cast<int>(layout.SlotW) - 4, static_cast<int>(bar.Height));
}

ChannelHoverRecord hoverRecord(
    qint32 channel, const BarGeometry& bar, const SlotLayout& layout, const QString& text)
{
    return ChannelHoverRecord { channel, bar.X + 2, bar.Top, layout.SlotW - slotPadding, bar.Height,
        text };
}

QPoint firstRowPos(const SlotLayout& layout, const BarGeometry& bar, double offset)
{
    return QPoint(static_cast<int>(bar.Centre - offset), layout.Base + firstLabelRow);
}

QPoint channelOnlyLabelPos(const SlotLayout& layout, int index)
{
    const double x
        = index * layout.SlotW + graphMargin + 0.5 * layout.SlotW - channelOnlyLabelOffset;
    return QPoint(
        static_cast<int>(x), static_cast<int>(layout.PlotH + graphMargin) + firstLabelRow);
}

QPoint secondRowPos(const QPoint& firstRow)
{
    return QPoint(firstRow.x(), firstRow.y() + secondLabelRow - firstLabelRow);
}

QPoint aboveBarPos(const BarGeometry& bar, double offset)
{
    return QPoint(static_cast<int>(bar.Centre - offset), static_cast<int>(bar.Top) - 5);
}

void drawFrame(QPainter& painter, const SlotLayout& layout)
{
    painter.setPen(QColor(framePenColor));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(graphMargin, graphMargin, layout.PlotW, layout.PlotH));
}

static QRect labelArea(const QFontMetrics& fm, const QPoint& pos, const QString& text)
{
    // Qt draws text from its baseline, so the area starts one ascent above pos.
    return QRect(pos.x(), pos.y() - fm.ascent(), fm.horizontalAdvance(text), fm.height());
}

static bool touches(const QRect& a, const QRect& b)
{
    // Widening one of the two areas is enough: one covering x 0 to 9 blocks another that starts at
    // 12 but not at 13, which leaves three blank pixels.
    return a.adjusted(-labelGap, 0, labelGap, 0).intersects(b);
}

// The first label to arrive keeps its place; a refused area is not recorded and blocks nothing
// later.
bool LabelRow::place(const QRect& area)
{
    for (const QRect& taken : Drawn)
        if (touches(area, taken))
            return false;
    Drawn.append(area);
    return true;
}

void drawRowLabel(QPainter& painter, LabelRow& row, const QPoint& pos, const QString& text)
{
    // Measures with the painter's current font, so the caller must set it first.
    if (row.place(labelArea(painter.fontMetrics(), pos, text)))
        painter.drawText(pos, text);
}

// The numbers alone, at the channel-only position, in one row or
// alternating between both; empty when two of them would touch.
static QVector<PlacedLabel> placeNumbers(const SlotLayout& layout, const QFontMetrics& fm,
    const QVector<SlotLabel>& labels, bool staggered, bool force)
{
    QVector<PlacedLabel> placed;
    LabelRow rows[rowCount];
    for (int i = 0; i < labels.size(); ++i) {
        const int row = staggered ? i % rowCount : 0;
        QPoint pos = channelOnlyLabelPos(layout, i);
        if (row == 1)
            pos = secondRowPos(pos);
        const QRect area = labelArea(fm, pos, labels.at(i).Number);
        if (!rows[row].place(area)) {
            if (!force)
                return {};
            // With force the number stays although it touches another, so the result is complete.
            rows[row].Drawn.append(area);
        }
        placed.append(PlacedLabel { labels.at(i).Number, pos, area });
    }
    return placed;
}

// A slot's longer label replaces its number where it touches no other
// label of its row.
static void widenLabels(QVector<PlacedLabel>& placed, const SlotLayout& layout,
    const QFontMetrics& fm, const QVector<SlotLabel>& labels)
{
    // Runs from left to right and tests against areas already widened, so of two long labels that
    // collide the left one wins.
    for (int i = 0; i < labels.size(); ++i) {
        const SlotLabel& slot = labels.at(i);
        if (slot.Full.isEmpty())
            continue;
        const BarGeometry bar = barGeometry(layout, i, 0);
        const QPoint pos(static_cast<int>(bar.Centre - slot.FullOffset), placed.at(i).Pos.y());
        const QRect area = labelArea(fm, pos, slot.Full);
        bool clear = true;
        for (int j = 0; j < placed.size() && clear; ++j)
            clear = j == i || placed.at(j).Pos.y() != pos.y() || !touches(area, placed.at(j).Area);
        if (clear)
            placed[i] = PlacedLabel { slot.Full, pos, area };
    }
}

BelowLabelPlan planBelowLabels(
    const SlotLayout& layout, const QFont& font, const QVector<SlotLabel>& labels)
{
    BelowLabelPlan plan;
    plan.Font = font;
    // Counted here rather than read back from the font, so that a font that
    // cannot be scaled still ends the search.
    for (int pixels = QFontInfo(font).pixelSize();; --pixels) {
        const QFontMetrics fm(plan.Font);
        const bool last = pixels <= minLabelPixels;
        // One row is tried before two, and both before a smaller font: from 9 pixels the order is
        // 9 in one row, 9 in two, then 8 likewise, down to 7 in two rows, which is forced and so
        // ends the search.
        for (const bool staggered : { false, true }) {
            plan.Labels = placeNumbers(layout, fm, labels, staggered, last && staggered);
            if (plan.Labels.size() != labels.size())
                continue;
            plan.Staggered = staggered;
            widenLabels(plan.Labels, layout, fm, labels);
            return plan;
        }
        plan.Font.setPixelSize(pixels - 1);
    }
}

void drawPlacedLabel(QPainter& painter, const BelowLabelPlan& plan, int index, QRgb color)
{
    const PlacedLabel& label = plan.Labels.at(index);
    painter.setFont(plan.Font);
    painter.setPen(QColor(color));
    painter.drawText(label.Pos, label.Text);
}

void drawTitle(QPainter& painter, const QFont& font, const QString& title, int widgetWidth)
{
    painter.setFont(font);
    painter.setPen(QColor(titlePenColor));
    const int room = qMax(0, widgetWidth - titleX - titleRightMargin);
    painter.drawText(
        titleX, titleBaseline, painter.fontMetrics().elidedText(title, Qt::ElideRight, room));
}

static int basePixels(const QFont& base)
{
    // QFont reports -1 as its pixel size when it was set in points; QFontInfo gives the size in
    // use.
    return QFontInfo(base).pixelSize();
}

QFont labelFont(const QFont& base)
{
    QFont font = base;
    // A base of 13 pixels gives 11, 20 would give 17 and is held at 14, and 6 is raised from 5 to
    // 7.
    font.setPixelSize(
        qBound(minLabelPixels, qRound(basePixels(base) * labelFontScale), maxLabelPixels));
    return font;
}

QFont titleFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(qBound(minTitlePixels, basePixels(base), maxTitlePixels));
    font.setBold(true);
    return font;
}

// Code points, so a surrogate pair is never split.
static int codePointCount(const QString& text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

static QString leftCodePoints(const QString& text, int count)
{
    int i = 0;
    for (int taken = 0; taken < count && i < text.size(); ++taken) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return text.left(i);
}

QString cutCodePoints(const QString& text, int limit, int keep)
{
    // Only texts of at least `limit` UTF-16 units can be too long.
    if (text.size() <= limit || codePointCount(text) <= limit)
        return text;
    // With limit 10 and keep 7, a name of 10 code points stays whole and one of 11 becomes its
    // first 7 and the marker.
    return leftCodePoints(text, keep) + cutMarker;
}

QString cutSsidForSlot(const QString& ssid, double slotW)
{
    // The smallest limit that cuts is 7, which keeps 4 code points. Narrower slots, even with a
    // negative limit, return the name whole and leave the fitting to the caller.
    const int limit = static_cast<int>(slotW - ssidCutOffset);
    if (limit <= ssidWholeLimit)
        return ssid;
    return cutCodePoints(ssid, limit, limit - 3);
}

QString networkTipLine(const Network& network, int ssidLimit, int ssidKeep)
{
    return networkTipFormat.arg(cutCodePoints(network.Ssid, ssidLimit, ssidKeep), network.Bssid,
        formatInteger(network.Level));
}

QString othersTipLine(int others)
{
    return othersTipFormat.arg(formatInteger(others));
}

QString finishToolTip(const QStringList& lines)
{
    // Escaping after the join turns markup characters in network names into plain text; the
    // paragraph tag is added afterwards so that it still works as markup.
    return tipPrefix + lines.join(tipLineSeparator).toHtmlEscaped() + tipSuffix;
}

int hoverIndexAt(const QVector<ChannelHoverRecord>& hovers, double x, double y)
{
    for (int i = 0; i < hovers.size(); ++i) {
        const ChannelHoverRecord& h = hovers.at(i);
        // Edges count as inside and the first match wins. The free space above a bar is not part
        // of its rectangle.
        if (h.X <= x && x <= h.X + h.Width && h.Y <= y && y <= h.Y + h.Height)
            return i;
    }
    return -1;
}

void showChannelToolTip(
    const QVector<ChannelHoverRecord>& hovers, QWidget* widget, QMouseEvent* event, int displayMs)
{
    // Local coordinates find the bar, because the records are in widget pixels; the tip is placed
    // in global ones.
    const int hit = hoverIndexAt(hovers, event->x(), event->y());
    if (hit >= 0) {
        QToolTip::showText(event->globalPos(), hovers.at(hit).Text, widget, QRect(), displayMs);
        return;
    }
    QToolTip::hideText();
    event->ignore();
}
