#include "app/main_window.h"

#include "core/texts.h"

#include <QApplication>
#include <QMainWindow>

// Placeholder until the main window lands.
std::unique_ptr<App> buildMainWindow()
{
    auto app = std::make_unique<App>();
    app->Window = new QMainWindow();
    app->Window->setWindowTitle(programName);
    app->Window->resize(1200, 680);
    return app;
}

void onMainKeyPress(App&, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base)
{
    base(event);
}

int runMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    auto app = buildMainWindow();
    app->Window->show();
    application.exec();
    return 0;
}
