#include "app/settings_tab.h"

#include <QWidget>

// Placeholder until the settings tab lands.
QWidget* buildSettingsTab(App&, QWidget* parent)
{
    return new QWidget(parent);
}

void applySettings(App&) {}
