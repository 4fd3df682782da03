/*
 * Paints one bar per channel, as high as the level of the strongest network heard there, and shows
 * a tool tip for the bar under the mouse. A paint regroups the view's network list by channel,
 * plans the labels below the plot and then draws slot by slot, leaving a hover record for each
 * bar. Mouse moves read those records alone, so the tips describe the last painting rather than
 * the newest list.
 */
#include "views/channel_graph.h"

#include "core/level_scale.h"
#include "platform/hooked_widget.h"
#include "views/channel_slots.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStringList>
#include <QWidget>

static const QString title24 = QStringLiteral("Strongest signal per channel \u2013 2.4 GHz band");
static const QString title5 = QStringLiteral("Strongest signal per channel \u2013 5 GHz band");
static const QString countLabelFormat = QStringLiteral("%1 (%2)");
static const QString levelLabelFormat = QStringLiteral("%1 dBm");
static const QString channelTipFormat = QStringLiteral("Channel %1");
static const QString countTipFormat = QStringLiteral("Networks: %1");
static const QString bestTipFormat = QStringLiteral("Strongest: %1 dBm, %2");

// Bars only for channels heard above the floor of the scale.
static constexpr qint32 noBarLevel = -99;
static constexpr qint32 absentLevel = -100;
// Both limits are exclusive: -80 and -50 themselves still get the medium colour, -81 the weak one
// and -49 the strong one.
static constexpr qint32 weakBelow = -80;
static constexpr qint32 strongAbove = -50;

namespace {
// Best and BestSsid mean something only once Count is above zero. Members holds bare pointers to
// the networks of the list, so a record must not outlive that list.
struct ChannelStats {
    int Count = 0;
    qint32 Best = 0;
    QString BestSsid;
    QVector<const Network*> Members;
};
} // namespace

QRgb channelGraphBarColor(qint32 bestLevel)
{
    if (bestLevel < weakBelow)
        return graphWeakBarColor;
    if (bestLevel > strongAbove)
        return graphStrongBarColor;
    return graphMediumBarColor;
}

static QHash<qint32, ChannelStats> gatherChannels(const NetworkList& networks, const QString& key)
{
    QHash<qint32, ChannelStats> stats;
    for (const NetworkRef& ref : networks) {
        if (!ref || !takesPart(*ref, key))
            continue;
        ChannelStats& s = stats[ref->Channel];
        // Levels in dBm are normally negative, so Best's initial 0 would beat them; the Count test
        // lets the first network in. With -70, -55 and -55 in that order the second network's name
        // stays, as an equal level does not replace it.
        if (s.Count == 0 || ref->Level > s.Best) {
            s.Best = ref->Level;
            s.BestSsid = ref->Ssid;
        }
        ++s.Count;
        s.Members.append(ref.get());
    }
    return stats;
}

static QString graphToolTip(qint32 channel, const ChannelStats& s)
{
    // Strongest level and name go into one arg call, which fills both in a single pass; a network
    // name that contains %1 or %2 is therefore not taken for a marker.
    QStringList lines { channelTipFormat.arg(formatInteger(channel)),
        countTipFormat.arg(formatInteger(s.Count)),
        bestTipFormat.arg(formatInteger(s.Best), s.BestSsid) };
    const int shown = qMin(s.Members.size(), graphTipMembers);
    for (int m = 0; m < shown; ++m)
        lines.append(networkTipLine(*s.Members.at(m), graphTipSsidLimit, graphTipSsidKeep));
    if (s.Count > graphTipMembers)
        lines.append(othersTipLine(s.Count - graphTipMembers));
    return finishToolTip(lines);
}

// The character rule may still leave a name wider than its slot; shorten it
// further so it never runs into the next slot's name.
static QString fitSsidLine(const QString& ssid, const SlotLayout& layout, const QFontMetrics& fm)
{
    const QString text = cutSsidForSlot(ssid, layout.SlotW);
    const int room = static_cast<int>(layout.SlotW - slotPadding) - 2;
    if (fm.horizontalAdvance(text) <= room)
        return text;
    return fm.elidedText(text, Qt::ElideRight, room);
}

// Looks up with constFind so that a silent channel adds no entry. A channel whose best level is
// -99 or lower counts as having no bar; -98 gets one.
static bool hasBar(const QHash<qint32, ChannelStats>& stats, qint32 channel)
{
    const auto it = stats.constFind(channel);
    return it != stats.constEnd() && it->Best > noBarLevel;
}

static QVector<SlotLabel> slotLabels(
    const QVector<qint32>& channels, const QHash<qint32, ChannelStats>& stats)
{
    QVector<SlotLabel> labels;
    for (const qint32 ch : channels) {
        SlotLabel label { formatInteger(ch), QString(), countLabelOffset };
        if (hasBar(stats, ch))
            label.Full = countLabelFormat.arg(formatInteger(ch), formatInteger(stats[ch].Count));
        labels.append(label);
    }
    return labels;
}

static void drawBar(QPainter& painter, ChannelGraphWidget& graph, LabelRow& levelRow,
    const SlotLayout& layout, int index, qint32 channel, const ChannelStats& s, bool ssidRow)
{
    const qint32 v = s.Best;
    const BarGeometry bar = barGeometry(layout, index, levelFraction(v));
    painter.fillRect(barFillRect(bar, layout), QColor(channelGraphBarColor(v)));
    painter.setPen(QColor(graphLabelColor));
    if (layout.SlotW >= levelLabelMinSlot)
        drawRowLabel(painter, levelRow, aboveBarPos(bar, levelLabelOffset),
            levelLabelFormat.arg(formatExtraValue(v)));
    if (ssidRow && !s.BestSsid.isEmpty())
        painter.drawText(static_cast<int>(bar.X + slotPadding), layout.Base + secondLabelRow,
            fitSsidLine(s.BestSsid, layout, painter.fontMetrics()));
    graph.Hovers.append(hoverRecord(channel, bar, layout, graphToolTip(channel, s)));
}

void paintChannelGraph(ChannelGraphWidget& graph)
{
    if (!graph.Widget)
        return;
    const QSize size = graph.Widget->size();
    QPainter painter;
    if (!painter.begin(graph.Widget))
        return;
    painter.fillRect(QRect(0, 0, size.width(), size.height()), QColor(graphBackgroundColor));
    const QVector<qint32>& channels = bandChannels(graph.BandKey);
    const QHash<qint32, ChannelStats> stats = gatherChannels(graph.Networks, graph.BandKey);
    const SlotLayout layout = slotLayout(size, channels.size());
    drawFrame(painter, layout);
    // Painting appends one record per bar, so without this the records of earlier paints would
    // pile up and answer for bars that are gone.
    graph.Hovers.clear();
    const QFont font = labelFont(graph.Widget->font());
    const BelowLabelPlan plan = planBelowLabels(layout, font, slotLabels(channels, stats));
    // The name goes on the second label row, which a staggered plan already uses for every other
    // channel number.
    const bool ssidRow = layout.SlotW >= graphMargin && !plan.Staggered;
    LabelRow levelRow;
    for (int i = 0; i < channels.size(); ++i) {
        const qint32 ch = channels.at(i);
        const bool bar = hasBar(stats, ch);
        if (bar) {
            // drawPlacedLabel leaves the plan's font set, which may be smaller, so the bar labels
            // need theirs back in each round.
            painter.setFont(font);
            drawBar(painter, graph, levelRow, layout, i, ch, stats[ch], ssidRow);
        }
        drawPlacedLabel(painter, plan, i, bar ? graphLabelColor : idleLabelColor);
    }
    drawTitle(painter, titleFont(graph.Widget->font()),
        isFiveGhzKey(graph.BandKey) ? title5 : title24, size.width());
    painter.end();
}

void channelGraphToolTip(ChannelGraphWidget& graph, QMouseEvent* event)
{
    showChannelToolTip(graph.Hovers, graph.Widget, event, graphToolTipMs);
}

std::shared_ptr<ChannelGraphWidget> newChannelGraphWidget(QWidget* parent)
{
    auto graph = std::make_shared<ChannelGraphWidget>();
    auto* widget = new HookedWidget<QWidget>(parent);
    graph->Widget = widget;
    graph->BandKey = defaultBandKey;
    widget->setMinimumSize(400, 300);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    widget->setMouseTracking(true);
    // The hooks hold the record by shared pointer and keep it alive as long as they exist; the
    // record points back with a plain pointer, so no ownership cycle forms.
    widget->paintHook = [graph](QPaintEvent*, const auto&) { paintChannelGraph(*graph); };
    widget->mouseMoveHook
        = [graph](QMouseEvent* event, const auto&) { channelGraphToolTip(*graph, event); };
    return graph;
}
