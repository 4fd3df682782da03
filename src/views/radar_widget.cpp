#include "views/radar_widget.h"

#include "core/level_scale.h"
#include "core/radar_angle.h"
#include "core/texts.h"
#include "platform/hooked_widget.h"
#include "views/radar_painting.h"

#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

// Tool tips guess rich text, so the tip is always rich text with its values
// escaped; white-space:pre keeps runs of spaces in a name as they are.
inline const QString radarToolTipFormat
    = QStringLiteral("<p style='white-space:pre'>SSID: %1<br>BSSID: %2<br>Level: %3 dBm<br>"
                     "Channel: %4<br>Extra: %5</p>");

} // namespace

std::shared_ptr<RadarWidget> newRadarWidget(QWidget* parent)
{
    auto* widget = new HookedWidget<QWidget>(parent);
    auto radar = std::make_shared<RadarWidget>();
    radar->Widget = widget;
    widget->setMinimumSize(radarMinimumSide, radarMinimumSide);
    // Every paint covers the whole widget, so Qt need not clear it first.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);

    auto cache = std::make_shared<RadarFrameCache>();
    widget->paintHook = [radar, cache](QPaintEvent* event, const auto&) {
        onRadarPaint(*radar, event, cache.get());
    };

    radar->SweepTimer = new QTimer(widget);
    auto strip = std::make_shared<RadarSweepStrip>();
    auto footprints = std::make_shared<RadarFootprints>();
    QObject::connect(radar->SweepTimer, &QTimer::timeout, widget,
        [radar, strip, footprints] { onRadarSweepTick(*radar, strip.get(), footprints.get()); });
    radar->SweepTimer->start(radarSweepIntervalMs);

    widget->setMouseTracking(true);
    widget->mouseMoveHook
        = [radar](QMouseEvent* event, const auto&) { onRadarMouseMove(*radar, event); };
    return radar;
}

QString radarHistoryKey(const Network& network)
{
    return network.Bssid.isEmpty() ? network.Ssid : network.Bssid;
}

void recordHistory(RadarWidget& radar, const NetworkList& networks)
{
    for (const NetworkRef& network : networks) {
        if (!network)
            continue;
        const QString key = radarHistoryKey(*network);
        if (key.isEmpty())
            continue;
        QVector<RadarSample>& samples = radar.History[key];
        samples.append(
            RadarSample { network->RadarAngle, levelFraction(network->Level), network->Level });
        if (samples.size() > radarHistoryLength)
            samples.remove(0, samples.size() - radarHistoryLength);
    }
}

const QRegion& radarSweepRegion(RadarFootprints& footprints, const QSize& size, double angle)
{
    // Angles set from outside need not repeat; the bound keeps them from
    // piling up.
    static constexpr int kept = 512;
    if (footprints.Size != size || footprints.ByAngle.size() >= kept) {
        footprints.Size = size;
        footprints.ByAngle.clear();
    }
    auto found = footprints.ByAngle.find(angle);
    if (found == footprints.ByAngle.end())
        found = footprints.ByAngle.insert(angle, radarSweepRegion(size, angle));
    return *found;
}

void onRadarSweepTick(RadarWidget& radar, RadarSweepStrip* strip, RadarFootprints* footprints)
{
    const double before = radar.SweepAngle;
    radar.SweepAngle += radarSweepStep;
    if (radar.SweepAngle >= fullCircle)
        radar.SweepAngle -= fullCircle;
    if (!radar.Widget)
        return;
    // Between scans only the sweep line moves, and everything that changes
    // the rest of the picture asks for a whole repaint. So the pixels outside
    // where the line was and where it is now are already right on screen, and
    // neither repainting nor sending them again changes what shows.
    const QSize size = radar.Widget->size();
    const bool known = strip && strip->Size == size && strip->Angle == before;
    const QRegion was = known ? strip->Region : radarSweepRegion(size, before);
    const QRegion now = footprints ? radarSweepRegion(*footprints, size, radar.SweepAngle)
                                   : radarSweepRegion(size, radar.SweepAngle);
    if (strip)
        *strip = RadarSweepStrip { size, radar.SweepAngle, now };
    radar.Widget->update(was.united(now));
}

void onRadarPaint(RadarWidget& radar, QPaintEvent*, RadarFrameCache* cache)
{
    paintRadar(radar, cache);
}

void onRadarMouseMove(RadarWidget& radar, QMouseEvent* event)
{
    radarHoverToolTip(radar, event);
}

QString radarToolTipText(const Network& network)
{
    const QString channel
        = network.Channel == 0 ? missingValueText : formatInteger(network.Channel);
    const QString extra
        = network.ExtraValue == 0 ? missingValueText : formatExtraValue(network.ExtraValue);
    return radarToolTipFormat.arg(network.Ssid.toHtmlEscaped(), network.Bssid.toHtmlEscaped(),
        formatInteger(network.Level), channel.toHtmlEscaped(), extra.toHtmlEscaped());
}

void radarHoverToolTip(RadarWidget& radar, QMouseEvent* event)
{
    const double x = event->localPos().x();
    const double y = event->localPos().y();
    double bound = radarHoverReach * radarHoverReach;
    const Network* candidate = nullptr;
    for (const NetworkRef& network : radar.Networks) {
        if (!network)
            continue;
        const double dx = network->RadarX - x;
        const double dy = network->RadarY - y;
        const double squared = dx * dx + dy * dy;
        if (squared <= bound) {
            candidate = network.get();
            bound = squared;
        }
    }
    if (!candidate) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    QToolTip::showText(
        event->globalPos(), radarToolTipText(*candidate), radar.Widget, QRect(), radarToolTipMs);
}
