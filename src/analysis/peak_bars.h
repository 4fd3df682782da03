#pragma once

#include "analysis/waterfall.h"
#include "platform/hooked_widget.h"

#include <QColor>
#include <QMap>
#include <QMutex>
#include <QVector>
#include <QWidget>
#include <memory>

class QFontMetrics;
class QMouseEvent;

struct ChannelPeak {
    qint32 Channel = 0;
    double Level = 0;
};

// The per-channel bar chart of the latest sweep's peaks.
struct ChannelPeakBarsWidget {
    HookedWidget<QWidget>* Widget = nullptr;
    QMutex Mu;
    QVector<ChannelPeak> Items; // ascending channel
};

// The bars fill the plot from x = 20 to 20 pixels from the right edge; a
// full bar stands for 60 dB above the floor, up to the ramp's hot end.
inline constexpr double barsLeftMargin = 20.0;
inline constexpr double barLevelSpan = 60.0;
inline constexpr double barWidthFraction = 0.7;
inline constexpr double barGreenBase = rampBlueScale;

inline constexpr QRgb peakBarsBackgroundColor = qRgb(18, 25, 35);
inline constexpr QRgb peakBarsEmptyTextColor = qRgb(180, 180, 180);
inline constexpr QRgb peakBarsLabelColor = qRgb(200, 210, 220);
inline constexpr int peakBarsToolTipMs = 2000;

std::shared_ptr<ChannelPeakBarsWidget> newChannelPeakBarsWidget(QWidget* parent);
void setChannelPeaks(ChannelPeakBarsWidget& widget, const QMap<qint32, double>& peaks);
bool channelPeakLess(const ChannelPeak& a, const ChannelPeak& b);
void paintChannelPeakBars(ChannelPeakBarsWidget& widget);
void channelPeakBarsToolTip(ChannelPeakBarsWidget& widget, QMouseEvent* event);

// The share of the full bar height that a level fills, 0 to 1; a NaN level
// counts as the floor.
double channelPeakFraction(double level);
// The item whose pitch holds x, in a chart of the given width with count
// items; -1 when x lies outside every pitch.
int channelPeakIndexAt(double x, int width, int count);
// The tool-tip text of one bar.
QString channelPeakToolTipText(const ChannelPeak& peak);
// Which bars show their channel number under them: each number starts at its
// bar's left edge, and one that would run into the number before it is left
// out (the bar's tool tip still names its channel).
QVector<bool> channelNumbersShown(
    const QVector<ChannelPeak>& items, int width, const QFontMetrics& metrics);
