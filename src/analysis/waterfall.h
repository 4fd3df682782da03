#pragma once

#include "analysis/sweep.h"
#include "platform/hooked_widget.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QPoint>
#include <QString>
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
    // The latest click tip, so that the release can show it again: Qt hides
    // a tool tip on every mouse release. GUI thread only; the clock is
    // invalid when no tip waits for its release.
    QString TipText;
    QPoint TipGlobalPos;
    QElapsedTimer TipShown;
};

// The colour ramp from the cold end (t = 0: dark blue, 0, 100, 150) through
// purple to the hot end (t = 1: red, 255, 0, 30). Every channel stays within
// 0 to 255 for t from 0 to 1.
inline constexpr double rampRedScale = 255.0;
inline constexpr double rampRedBase = 0.0;
inline constexpr double rampGreenBase = 0.0;
inline constexpr double rampBlueTop = 150.0;
inline constexpr double rampBlueScale = 120.0;

inline constexpr QRgb waterfallFillColor = qRgb(10, 10, 20);
inline constexpr QRgb waterfallBackgroundColor = qRgb(15, 20, 30);
inline constexpr QRgb waterfallCaptionColor = qRgb(200, 210, 220);
inline constexpr int waterfallToolTipMs = 3000;

std::shared_ptr<WaterfallWidget> newWaterfallWidget(QWidget* parent);
void feedWaterfall(
    WaterfallWidget& widget, const FrequencyList& frequencies, const LevelList& levels);
void scrollWaterfall(WaterfallWidget& widget);
void drawWaterfallRow(
    WaterfallWidget& widget, const FrequencyList& frequencies, const LevelList& levels);
void paintWaterfall(WaterfallWidget& widget);
void waterfallClickToolTip(WaterfallWidget& widget, QMouseEvent* event);
// Shows the click tip again where it was, for what is left of its time, when
// the button comes up inside the widget.
void waterfallKeepClickToolTip(WaterfallWidget& widget, QMouseEvent* event);

// The point that column x of a plot of the given width shows, out of count
// points: the integer part of x / width x count, kept within 0 to count - 1.
// Returns -1 when there is no point or no width.
int waterfallPointIndex(double x, double width, int count);
// The 0xRRGGBB value of a level on the ramp from low to high; black when
// low is not below high. A NaN level counts as low.
QRgb waterfallRampValue(double level, double low, double high);
