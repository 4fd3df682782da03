#include "views/channel_slots.h"

#include "core/texts.h"

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRectF>
#include <QToolTip>
#include <QWidget>

// Small enough that a 5 GHz slot at the window's default size holds a
// channel-and-count label, large enough to read.
static constexpr int labelFontPixels = 11;
static constexpr int titleFontPixels = 13;
static constexpr int ssidWholeLimit = 6;
static constexpr int labelGap = 3;

static const QString networkTipFormat = QStringLiteral("%1  (%2)  %3 dBm");
static const QString othersTipFormat = QStringLiteral("\u2026 and %1 more");
static const QString tipPrefix = QStringLiteral("<p style='white-space:pre'>");
static const QString tipSuffix = QStringLiteral("</p>");

bool isFiveGhzKey(const QString& bandKey)
{
    return bandKey == fiveGhzBandKey;
}

const QVector<qint32>& bandChannels(const QString& bandKey)
{
    static const QVector<qint32> channels24 { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
    static const QVector<qint32> channels5 { 36, 40, 44, 48, 52, 56, 60, 64, 100, 104, 108, 112,
        116, 132, 136, 140, 149, 153, 157, 161, 165 };
    return isFiveGhzKey(bandKey) ? channels5 : channels24;
}

bool takesPart(const Network& network, const QString& bandKey)
{
    if (network.Channel == 0)
        return false;
    const bool is24 = network.Channel >= 1 && network.Channel <= 14;
    return isFiveGhzKey(bandKey) ? !is24 : is24;
}

SlotLayout slotLayout(const QSize& size, int channelCount)
{
    SlotLayout layout;
    layout.PlotW = size.width() - graphMarginTotal;
    layout.PlotH = size.height() - graphMarginTotal;
    layout.SlotW = layout.PlotW / channelCount;
    layout.Base = static_cast<int>(layout.PlotH + graphMargin);
    return layout;
}

BarGeometry barGeometry(const SlotLayout& layout, int index, double fraction)
{
    BarGeometry bar;
    bar.Height = fraction * layout.PlotH;
    bar.X = index * layout.SlotW + graphMargin;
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

bool LabelRow::place(const QRect& area)
{
    const QRect spaced = area.adjusted(-labelGap, 0, labelGap, 0);
    for (const QRect& taken : Drawn)
        if (taken.intersects(spaced))
            return false;
    Drawn.append(area);
    return true;
}

void drawRowLabel(QPainter& painter, LabelRow& row, const QPoint& pos, const QString& text)
{
    const QFontMetrics fm = painter.fontMetrics();
    const QRect area(pos.x(), pos.y() - fm.ascent(), fm.horizontalAdvance(text), fm.height());
    if (row.place(area))
        painter.drawText(pos, text);
}

void drawChannelOnlyLabel(
    QPainter& painter, LabelRow& row, const SlotLayout& layout, int index, qint32 channel)
{
    painter.setPen(QColor(idleLabelColor));
    drawRowLabel(painter, row, channelOnlyLabelPos(layout, index), formatInteger(channel));
}

void drawTitle(QPainter& painter, const QFont& font, const QString& title)
{
    painter.setFont(font);
    painter.setPen(QColor(titlePenColor));
    painter.drawText(titleX, titleBaseline, title);
}

QFont labelFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(labelFontPixels);
    return font;
}

QFont titleFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(titleFontPixels);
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
    return leftCodePoints(text, keep) + cutMarker;
}

QString cutSsidForSlot(const QString& ssid, double slotW)
{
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
    return tipPrefix + lines.join(tipLineSeparator).toHtmlEscaped() + tipSuffix;
}

int hoverIndexAt(const QVector<ChannelHoverRecord>& hovers, double x, double y)
{
    for (int i = 0; i < hovers.size(); ++i) {
        const ChannelHoverRecord& h = hovers.at(i);
        if (h.X <= x && x <= h.X + h.Width && h.Y <= y && y <= h.Y + h.Height)
            return i;
    }
    return -1;
}

void showChannelToolTip(
    const QVector<ChannelHoverRecord>& hovers, QWidget* widget, QMouseEvent* event, int displayMs)
{
    const int hit = hoverIndexAt(hovers, event->x(), event->y());
    if (hit >= 0) {
        QToolTip::showText(event->globalPos(), hovers.at(hit).Text, widget, QRect(), displayMs);
        return;
    }
    QToolTip::hideText();
    event->ignore();
}
