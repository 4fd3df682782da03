#include "views/details_tab.h"

#include <QWidget>

// Placeholder until the details tab lands.
QWidget* buildDetailsTab(App&, QWidget* parent)
{
    return new QWidget(parent);
}

void fillDetailsTable(App&, const NetworkList&) {}
