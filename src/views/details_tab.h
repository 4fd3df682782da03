/*
 * Puts the radar's networks into a table page and refills it on request.
 */
#pragma once

#include "core/network.h"
#include "views/app.h"

#include <QString>

class QWidget;

QWidget* buildDetailsTab(App& app, QWidget* parent);
void fillDetailsTable(App& app, const NetworkList& networks);
// The radar angle column's text.
QString formatRadarAngle(double angle);
