#pragma once

// Slot layout, band rules, label rows and hover handling shared by the
// channel graph and the channel load view.

#include "core/network.h"
#include "views/channel_hover.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QMouseEvent;
class QPainter;
class QWidget;

// Geometry in widget pixels. The plot starts graphMargin from the top-left
// corner; what it loses beyond that on the right and at the bottom holds the
// label rows. Ascending: countLabelOffset < levelLabelOffset <
// levelLabelMinSlot < graphMargin < graphMarginTotal.
inline constexpr double graphMargin = 50;
inline constexpr double graphMarginTotal = 90;
inline constexpr double slotPadding = 4;
inline constexpr double countLabelOffset = 16;
inline constexpr double levelLabelOffset = 22;
inline constexpr double levelLabelMinSlot = 48;
inline constexpr double ssidCutOffset = 8;

// Both views' titles start here (x, baseline).
inline constexpr int titleX = 40;
inline constexpr int titleBaseline = 30;
// Label rows below the plot, as baselines under its bottom edge.
inline constexpr int firstLabelRow = 15;
inline constexpr int secondLabelRow = 30;
// A channel without a bar has its number this far left of the slot centre.
inline constexpr double channelOnlyLabelOffset = 10;

inline constexpr QRgb framePenColor = qRgb(60, 80, 90);
inline constexpr QRgb idleLabelColor = qRgb(100, 120, 140);
inline constexpr QRgb titlePenColor = qRgb(180, 220, 240);

// Tool-tip network lines: names longer than the limit keep this many
// characters followed by the cut marker.
inline constexpr int graphTipSsidLimit = 24;
inline constexpr int graphTipSsidKeep = 21;
inline constexpr int graphTipMembers = 5;
inline constexpr int loadTipSsidLimit = 22;
inline constexpr int loadTipSsidKeep = 19;
inline constexpr int loadTipMembers = 6;

inline const QString cutMarker = QStringLiteral("\u2026");
inline constexpr QChar tipLineSeparator = QLatin1Char('\n');

// The channels of the band that a key selects, in drawing order.
bool isFiveGhzKey(const QString& bandKey);
const QVector<qint32>& bandChannels(const QString& bandKey);
// Whether a network belongs to the band that the key selects: channels 1 to
// 14 are 2.4 GHz, every other non-zero channel 5 GHz, channel 0 neither.
bool takesPart(const Network& network, const QString& bandKey);

struct SlotLayout {
    double PlotW = 0;
    double PlotH = 0;
    double SlotW = 0;
    int Base = 0; // the plot's bottom edge, where the label rows hang from
};
SlotLayout slotLayout(const QSize& size, int channelCount);

// The bar of slot i for a height fraction of the plot (0 to 1).
struct BarGeometry {
    double X = 0;
    double Top = 0;
    double Height = 0;
    double Centre = 0;
};
BarGeometry barGeometry(const SlotLayout& layout, int index, double fraction);
QRect barFillRect(const BarGeometry& bar, const SlotLayout& layout);
ChannelHoverRecord hoverRecord(
    qint32 channel, const BarGeometry& bar, const SlotLayout& layout, const QString& text);

// Left end and baseline of the label rows of slot i.
QPoint firstRowPos(const SlotLayout& layout, const BarGeometry& bar, double offset);
QPoint channelOnlyLabelPos(const SlotLayout& layout, int index);
QPoint secondRowPos(const QPoint& firstRow);
QPoint aboveBarPos(const BarGeometry& bar, double offset);

// Labels of one row that have been drawn. In narrow slots the labels would
// run into each other; a label that would touch one already drawn in its row
// is left out (its bar still has the tool tip).
struct LabelRow {
    QVector<QRect> Drawn;
    bool place(const QRect& area);
};
void drawRowLabel(QPainter& painter, LabelRow& row, const QPoint& pos, const QString& text);

// What one slot shows under the plot: always its channel number; a slot with
// a bar may show a longer label there instead, starting further left.
struct SlotLabel {
    QString Number;
    QString Full; // empty: the number alone
    double FullOffset = 0;
};
struct PlacedLabel {
    QString Text;
    QPoint Pos; // left end and baseline
    QRect Area;
};
// Every channel number is drawn, however narrow the slots: a longer label
// falls back to the number, numbers that would touch alternate between the
// two rows under the plot, and when even that is too tight the font shrinks.
struct BelowLabelPlan {
    QFont Font;
    bool Staggered = false; // then the second row holds numbers, not SSID lines
    QVector<PlacedLabel> Labels; // one per slot, in slot order
};
BelowLabelPlan planBelowLabels(
    const SlotLayout& layout, const QFont& font, const QVector<SlotLabel>& labels);
void drawPlacedLabel(QPainter& painter, const BelowLabelPlan& plan, int index, QRgb color);

void drawFrame(QPainter& painter, const SlotLayout& layout);
// The title, cut with an ellipsis where the widget is narrower than it.
void drawTitle(QPainter& painter, const QFont& font, const QString& title, int widgetWidth);
// Both follow the widget's font: labels a little smaller than it, the title
// bold at its size; each within what the fixed rows and margins can hold.
QFont labelFont(const QFont& base);
QFont titleFont(const QFont& base);

// The first `keep` code points and the cut marker when the text has more
// than `limit` code points; otherwise the text unchanged.
QString cutCodePoints(const QString& text, int limit, int keep);
// The SSID line's character rule for a slot width: a limit of 6 or less
// leaves the name whole.
QString cutSsidForSlot(const QString& ssid, double slotW);

QString networkTipLine(const Network& network, int ssidLimit, int ssidKeep);
QString othersTipLine(int others);
// Network names are outside input, so the lines are escaped and the tip is
// made rich text on purpose: Qt would otherwise guess the format from the
// text and render markup in a name.
QString finishToolTip(const QStringList& lines);

// Index of the first record whose rectangle holds the point (edges
// inclusive), or -1.
int hoverIndexAt(const QVector<ChannelHoverRecord>& hovers, double x, double y);
void showChannelToolTip(
    const QVector<ChannelHoverRecord>& hovers, QWidget* widget, QMouseEvent* event, int displayMs);
