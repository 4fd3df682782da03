#include "views/signal_meter.h"

#include "core/radar_angle.h"
#include "platform/hooked_widget.h"
#include "views/meter_geometry.h"
#include "views/signal_meter_painting.h"

#include <QTimer>
#include <QWidget>

std::shared_ptr<SignalMeterWidget> newSignalMeterWidget(QWidget* parent)
{
    auto* widget = new HookedWidget<QWidget>(parent);
    auto meter = std::make_shared<SignalMeterWidget>();
    meter->Widget = widget;
    widget->setMinimumSize(meterMinimumSide, meterMinimumSide);
    widget->setMouseTracking(false);
    // Every paint covers the whole widget with the background, so Qt need not
    // paint the page beneath it first, 22 times a second.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    // The hook and the timer's handler share the record; the record only
    // points at the widget, so nothing keeps itself alive.
    widget->paintHook = [meter, cache = MeterRingCache()](QPaintEvent*,
                            const HookedWidget<QWidget>::BaseHandler<QPaintEvent>&) mutable {
        paintSignalMeter(*meter, cache);
    };
    meter->AnimationTimer = new QTimer(widget);
    QObject::connect(
        meter->AnimationTimer, &QTimer::timeout, widget, [meter] { onMeterAnimationTick(*meter); });
    meter->AnimationTimer->start(meterAnimationIntervalMs);
    return meter;
}

void onMeterAnimationTick(SignalMeterWidget& meter)
{
    meter.SweepAngle += meterSweepStep;
    if (meter.SweepAngle >= fullCircle)
        meter.SweepAngle -= fullCircle;
    meter.PulsePhase += pulseStep;
    if (meter.PulsePhase >= 1)
        meter.PulsePhase -= 1;
    if (meter.Widget)
        meter.Widget->update();
}
