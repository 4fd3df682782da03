/*
 * Builds the two channel tabs, a band selector above a painted view, and feeds them. New scan
 * results are stored in the view's record and followed by a repaint request; a change of the
 * selector takes the same last step, applyBand, which turns the selected text into the view's band
 * key. The builders must run first, since updates for a view that does not exist yet are dropped.
 */
#include "views/channel_graph_tabs.h"

#include "core/texts.h"
#include "views/channel_graph.h"
#include "views/channel_load.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {
struct TabParts {
    QWidget* Page = nullptr;
    QComboBox* Band = nullptr;
    QVBoxLayout* Layout = nullptr;
};
} // namespace

static TabParts buildBandPage(QWidget* parent)
{
    TabParts parts;
    parts.Page = new QWidget(parent);
    parts.Layout = new QVBoxLayout(parts.Page);
    auto* row = new QHBoxLayout;
    parts.Band = new QComboBox;
    parts.Band->setParent(parts.Page);
    parts.Band->addItem(band24Item);
    parts.Band->addItem(band5Item);
    // Set before the builders connect the signal, so filling the selector calls no handler while
    // the view is still missing.
    parts.Band->setCurrentIndex(0);
    row->addWidget(parts.Band);
    row->addStretch();
    parts.Layout->addLayout(row);
    return parts;
}

// Only the exact 5 GHz item selects that band; anything else is the default.
static QString bandKeyOf(const QComboBox* combo)
{
    if (combo && combo->currentText() == band5Item)
        return fiveGhzBandKey;
    return defaultBandKey;
}

// Works for both view records, as they share the names BandKey and Widget. A null view is ignored
// and a null selector yields the default band.
template <class View> static void applyBand(View* view, const QComboBox* combo)
{
    if (!view)
        return;
    QString key = bandKeyOf(combo);
    if (key != fiveGhzBandKey)
        key = defaultBandKey;
    view->BandKey = key;
    if (view->Widget)
        view->Widget->update();
}

QWidget* buildChannelGraphTab(App& app, QWidget* parent)
{
    TabParts parts = buildBandPage(parent);
    app.ChannelGraphBand = parts.Band;
    App* appPtr = &app;
    // The selector is the context object, so the connection ends with it; app must live at least
    // as long.
    QObject::connect(parts.Band, qOverload<int>(&QComboBox::currentIndexChanged), parts.Band,
        [appPtr](int index) { onChannelGraphBandChanged(*appPtr, index); });
    app.ChannelGraph = newChannelGraphWidget(parts.Page);
    parts.Layout->addWidget(app.ChannelGraph->Widget);
    return parts.Page;
}

QWidget* buildChannelGraphTab2(App& app, QWidget* parent)
{
    TabParts parts = buildBandPage(parent);
    app.ChannelGraph2Band = parts.Band;
    App* appPtr = &app;
    QObject::connect(parts.Band, qOverload<int>(&QComboBox::currentIndexChanged), parts.Band,
        [appPtr](int index) { onChannelGraph2BandChanged(*appPtr, index); });
    app.ChannelGraph2 = newChannelGraphWidget2(parts.Page);
    parts.Layout->addWidget(app.ChannelGraph2->Widget);
    return parts.Page;
}

void onChannelGraphBandChanged(App& app, int)
{
    applyChannelGraphBand(app);
}

void onChannelGraph2BandChanged(App& app, int)
{
    applyChannelGraph2Band(app);
}

void updateChannelGraph(App& app, const NetworkList& networks)
{
    if (!app.ChannelGraph)
        return;
    app.ChannelGraph->Networks = networks;
    if (app.ChannelGraph->Widget)
        app.ChannelGraph->Widget->update();
    // Reads the selector again so that key and displayed item agree. Its second update call costs
    // no extra paint, because Qt merges pending requests.
    applyChannelGraphBand(app);
}

void updateChannelGraph2(App& app, const NetworkList& networks)
{
    if (!app.ChannelGraph2)
        return;
    app.ChannelGraph2->Networks = networks;
    if (app.ChannelGraph2->Widget)
        app.ChannelGraph2->Widget->update();
    applyChannelGraph2Band(app);
}

void applyChannelGraphBand(App& app)
{
    applyBand(app.ChannelGraph.get(), app.ChannelGraphBand);
}

void applyChannelGraph2Band(App& app)
{
    applyBand(app.ChannelGraph2.get(), app.ChannelGraph2Band);
}
