#pragma once

#include "analysis/sweep.h"
#include "platform/hooked_widget.h"

#include <QImage>
#include <QMutex>
#include <QWidget>
#include <memory>

class QMouseEvent;

// The scrolling waterfall: newest sweep on top.
struct WaterfallWidget {
    HookedWidget<QWidget>* Widget = nullptr;
    QMutex Mu;
    QImage Image; // null until the first feed
    FrequencyList Frequencies;
    double LevelLow = 0;
    double LevelHigh = 0;
};

std::shared_ptr<WaterfallWidget> newWaterfallWidget(QWidget* parent);
void feedWaterfall(WaterfallWidget& widget, const FrequencyList& frequencies, const LevelList& levels);
void scrollWaterfall(WaterfallWidget& widget);
void drawWaterfallRow(WaterfallWidget& widget, const FrequencyList& frequencies, const LevelList& levels);
void paintWaterfall(WaterfallWidget& widget);
void waterfallClickToolTip(WaterfallWidget& widget, QMouseEvent* event);
