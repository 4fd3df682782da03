/*
 * Declares the building, band selection and refreshing of the two channel tabs, whose selectors
 * and view records are kept in App.
 */
#pragma once

#include "core/network.h"
#include "views/app.h"

class QWidget;

QWidget* buildChannelGraphTab(App& app, QWidget* parent);
QWidget* buildChannelGraphTab2(App& app, QWidget* parent);
void onChannelGraphBandChanged(App& app, int index);
void onChannelGraph2BandChanged(App& app, int index);
void updateChannelGraph(App& app, const NetworkList& networks);
void updateChannelGraph2(App& app, const NetworkList& networks);
void applyChannelGraphBand(App& app);
void applyChannelGraph2Band(App& app);
