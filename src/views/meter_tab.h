/*
 * Declares the builder of the signal meter tab and the functions through which a changed filter or
 * a new list of networks reaches the meter.
 */
#pragma once

#include "core/network.h"
#include "views/app.h"

#include <QString>

class QWidget;

// The combo box's first item: follow no particular network.
inline const QString allNetworksText = QStringLiteral("All networks");
inline const QString meterFilterCaption = QStringLiteral("Follow network");

QWidget* buildMeterTab(App& app, QWidget* parent);
void onMeterFilterToggled(App& app, int state);
void onMeterSsidChanged(App& app, const QString& text);
void updateMeterNetworks(App& app, const NetworkList& networks);
void applyMeterSelection(App& app);
