#include "views/info_tab.h"

#include <QWidget>

QIcon& applicationIcon()
{
    static QIcon icon;
    return icon;
}

// Placeholder until the information tab lands.
QWidget* buildInfoTab(App& app, QWidget* parent)
{
    app.InfoPage = new QWidget(parent);
    return app.InfoPage;
}
