#pragma once

#include "views/app.h"

#include <QIcon>

class QWidget;

// The program-wide application icon, shown on the information page.
QIcon& applicationIcon();

QWidget* buildInfoTab(App& app, QWidget* parent);
