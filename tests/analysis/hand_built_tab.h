#pragma once

#include "analysis/analysis_tab.h"
#include "analysis/peak_bars.h"
#include "analysis/waterfall.h"

#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include <QWidget>
#include <memory>

// An analysis tab with only the widgets that the update, the findings and
// the hand-offs touch, so those can be tested without the whole page.
struct HandBuiltTab {
    std::unique_ptr<QWidget> Page = std::make_unique<QWidget>();
    AnalysisTab Tab;

    HandBuiltTab()
    {
        Tab.Page = Page.get();
        Tab.StatusLabel = new QLabel(Page.get());
        Tab.IndicatorLabel = new QLabel(Page.get());
        Tab.StatusBar = new QStatusBar(Page.get());
        Tab.FindingsTable = new QTableWidget(0, 7, Page.get());
        Tab.Waterfall = newWaterfallWidget(Page.get());
        Tab.PeakBars = newChannelPeakBarsWidget(Page.get());
    }
};

// Hz from whole MHz.
inline quint64 mhz(quint64 m)
{
    return m * 1000000ULL;
}
