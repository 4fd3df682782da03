#pragma once

#include "core/network.h"
#include "views/app.h"

#include <QString>

class QWidget;

QWidget* buildNetworksTab(App& app, QWidget* parent);
void fillNetworksTable(App& app, const NetworkList& networks);
QString signalBarStyleSheet(int percentage);
// The check box's state-change handler; the state itself is read from the box.
void onLogCheckStateChanged(App& app, int state);

inline const QString strongSignalColorName = QStringLiteral("#2e9e44");
inline const QString weakSignalColorName = QStringLiteral("#d64541");

inline constexpr int signalBarColumn = 5;
inline constexpr int signalBarColumnWidth = 220;
