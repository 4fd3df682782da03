// Temporary stand-ins for functions that land with other branches; removed
// when they are merged.
#include "analysis/peak_bars.h"
#include "analysis/waterfall.h"
#include "platform/processor_load.h"

// The record does not own the widget: with a parent given, Qt deletes it along with that parent,
// and the record's pointer is not cleared.
std::shared_ptr<WaterfallWidget> newWaterfallWidget(QWidget* parent)
{
    auto widget = std::make_shared<WaterfallWidget>();
    widget->Widget = new HookedWidget<QWidget>(parent);
    return widget;
}

// Drops the sweep, so Image stays null and no repaint is requested.
void feedWaterfall(WaterfallWidget&, const FrequencyList&, const LevelList&)
{ }

std::shared_ptr<ChannelPeakBarsWidget> newChannelPeakBarsWidget(QWidget* parent)
{
    auto widget = std::make_shared<ChannelPeakBarsWidget>();
    widget->Widget = new HookedWidget<QWidget>(parent);
    return widget;
}

void setChannelPeaks(ChannelPeakBarsWidget&, const QMap<qint32, double>&)
{ }

std::shared_ptr<ProcessorLoadSampler> newProcessorLoadSampler()
{
    return std::make_shared<ProcessorLoadSampler>();
}

// Gives no reading on any call, so callers have to handle the empty optional.
std::optional<double> sampleProcessorLoad(ProcessorLoadSampler&)
{
    return std::nullopt;
}
