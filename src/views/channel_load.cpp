/*
 * Paints how crowded the channels of a band are, and shows a tool tip for the bar under the mouse.
 * A network adds a full share to its own channel and half a share to the numbers on both sides;
 * the bars are then scaled to the highest sum. Painting derives loads and members afresh from the
 * view's list and refills the hover records, which the mouse handler reads until the next paint.
 */
#include "views/channel_load.h"

#include "core/fixed_format.h"
#include "platform/hooked_widget.h"
#include "views/channel_slots.h"

#include <QPainter>
#include <QStringList>
#include <QWidget>

static const QString title24 = QStringLiteral("Channel load \u2013 2.4 GHz band");
static const QString title5 = QStringLiteral("Channel load \u2013 5 GHz band");
static const QString channelTipFormat = QStringLiteral("Channel %1");
static const QString loadTipFormat
    = QStringLiteral("Load: %1 (1 per network on the channel, 0.5 per network next to it)");
static const QString countTipFormat = QStringLiteral("Networks on this channel: %1");

static constexpr double ownShare = 1.0;
static constexpr double neighbourShare = 0.5;

static QString formatLoad(double load)
{
    return formatFixed(load, 1);
}

QColor channelLoadBarColor(double relativeLoad)
{
    // Expects a share from 0 to 1, which keeps green within 130 to 230 and alpha within 40 to 240;
    // at 0.5 they are 180 and 140.
    return QColor(255, static_cast<int>(100 * relativeLoad + loadGreenBase), 0,
        static_cast<int>(loadAlphaScale * relativeLoad) + 40);
}

QHash<qint64, double> channelLoads(const NetworkList& networks, const QString& bandKey)
{
    QHash<qint64, double> loads;
    for (const NetworkRef& ref : networks) {
        if (!ref || !takesPart(*ref, bandKey))
            continue;
        const qint64 ch = ref->Channel;
        // A missing entry starts at 0 on first access. Two networks on channel 6 and one on 7 give
        // 1 for channel 5, 2.5 for 6, 2 for 7 and 0.5 for 8.
        loads[ch] += ownShare;
        // The 5 GHz slots are at least four numbers apart, so the half shares of a network on 36
        // go to 35 and 37, which have no slot.
        loads[ch - 1] += neighbourShare;
        loads[ch + 1] += neighbourShare;
    }
    return loads;
}

double maxChannelLoad(const QHash<qint64, double>& loads)
{
    // The result is used as a divisor, so an empty table yields 1 rather than 0.
    if (loads.isEmpty())
        return 1;
    double most = loads.constBegin().value();
    for (const double load : loads)
        most = qMax(most, load);
    return most;
}

// Lists a network under its own channel only, unlike channelLoads. The pointers stay valid as long
// as the network list keeps its networks.
static QHash<qint32, QVector<const Network*>> channelMembers(
    const NetworkList& networks, const QString& bandKey)
{
    QHash<qint32, QVector<const Network*>> members;
    for (const NetworkRef& ref : networks) {
        if (ref && takesPart(*ref, bandKey))
            members[ref->Channel].append(ref.get());
    }
    return members;
}

static QString loadToolTip(qint32 channel, double load, const QVector<const Network*>& members)
{
    QStringList lines { channelTipFormat.arg(formatInteger(channel)),
        loadTipFormat.arg(formatLoad(load)), countTipFormat.arg(formatInteger(members.size())) };
    // Networks follow in list order up to the limit; the rest is summed up in one closing line.
    const int shown = qMin(members.size(), loadTipMembers);
    for (int m = 0; m < shown; ++m)
        lines.append(networkTipLine(*members.at(m), loadTipSsidLimit, loadTipSsidKeep));
    if (members.size() > loadTipMembers)
        lines.append(othersTipLine(members.size() - loadTipMembers));
    return finishToolTip(lines);
}

static QVector<SlotLabel> slotLabels(
    const QVector<qint32>& channels, const QHash<qint64, double>& loads)
{
    QVector<SlotLabel> labels;
    for (const qint32 ch : channels) {
        const QString number = formatInteger(ch);
        // A bar's label is its number too, only placed as the bar labels are.
        labels.append(SlotLabel {
            number, loads.value(ch, 0.0) != 0.0 ? number : QString(), countLabelOffset });
    }
    return labels;
}

static void drawLoadBar(QPainter& painter, ChannelGraphWidget2& view, LabelRow& loadRow,
    const SlotLayout& layout, int index, qint32 channel, double load, double maxLoad,
    const QVector<const Network*>& members)
{
    // The highest load fills the plot, so heights compare channels within one list but not across
    // lists: a load of 2 is half height when the maximum is 4.
    const double f = load / maxLoad;
    const BarGeometry bar = barGeometry(layout, index, f);
    painter.fillRect(barFillRect(bar, layout), channelLoadBarColor(f));
    painter.setPen(QColor(loadLabelColor));
    drawRowLabel(painter, loadRow, aboveBarPos(bar, loadLabelOffset), formatLoad(load));
    view.Hovers.append(hoverRecord(channel, bar, layout, loadToolTip(channel, load, members)));
}

void paintChannelGraph2(ChannelGraphWidget2& view)
{
    if (!view.Widget)
        return;
    const QSize size = view.Widget->size();
    QPainter painter;
    if (!painter.begin(view.Widget))
        return;
    painter.fillRect(QRect(0, 0, size.width(), size.height()), QColor(loadBackgroundColor));
    const QVector<qint32>& channels = bandChannels(view.BandKey);
    const QHash<qint64, double> loads = channelLoads(view.Networks, view.BandKey);
    const QHash<qint32, QVector<const Network*>> members
        = channelMembers(view.Networks, view.BandKey);
    const double maxLoad = maxChannelLoad(loads);
    const SlotLayout layout = slotLayout(size, channels.size());
    drawFrame(painter, layout);
    view.Hovers.clear();
    const QFont font = labelFont(view.Widget->font());
    const BelowLabelPlan plan = planBelowLabels(layout, font, slotLabels(channels, loads));
    LabelRow loadRow;
    for (int i = 0; i < channels.size(); ++i) {
        const qint32 ch = channels.at(i);
        const double load = loads.value(ch, 0.0);
        // An exact comparison is enough, because sums of 1 and 0.5 carry no rounding error here.
        if (load != 0.0) {
            painter.setFont(font);
            // members.value yields an empty list for a channel that is loaded from its neighbours
            // alone; its tip then counts 0 networks.
            drawLoadBar(painter, view, loadRow, layout, i, ch, load, maxLoad, members.value(ch));
        }
        drawPlacedLabel(painter, plan, i, load != 0.0 ? loadLabelColor : idleLabelColor);
    }
    drawTitle(painter, titleFont(view.Widget->font()),
        isFiveGhzKey(view.BandKey) ? title5 : title24, size.width());
    painter.end();
}

void channelGraph2ToolTip(ChannelGraphWidget2& view, QMouseEvent* event)
{
    showChannelToolTip(view.Hovers, view.Widget, event, loadToolTipMs);
}

std::shared_ptr<ChannelGraphWidget2> newChannelGraphWidget2(QWidget* parent)
{
    auto view = std::make_shared<ChannelGraphWidget2>();
    auto* widget = new HookedWidget<QWidget>(parent);
    view->Widget = widget;
    view->BandKey = defaultBandKey;
    widget->setMinimumSize(400, 300);
    widget->setMouseTracking(true);
    widget->paintHook = [view](QPaintEvent*, const auto&) { paintChannelGraph2(*view); };
    widget->mouseMoveHook
        = [view](QMouseEvent* event, const auto&) { channelGraph2ToolTip(*view, event); };
    return view;
}
