/*
 * Builds the main window and runs the program around it. runMain sets up Qt, runs the startup
 * probe, then takes the App from buildMainWindow and stays in the event loop until that ends. The
 * tabs, the key handler and the scan code share this one App, partly through bare pointers, so it
 * has to outlive them. The tabs are built before the first scan starts, because scan results are
 * written straight into their widgets.
 */
#include "app/main_window.h"

#include "analysis/analysis_tab.h"
#include "analysis/simulated_sweeps.h"
#include "app/app_resources.h"
#include "app/refresh_loop.h"
#include "app/settings_tab.h"
#include "app/startup_settings.h"
#include "core/texts.h"
#include "platform/hooked_widget.h"
#include "scan/startup_probe.h"
#include "views/channel_graph_tabs.h"
#include "views/details_tab.h"
#include "views/info_tab.h"
#include "views/meter_tab.h"
#include "views/networks_tab.h"
#include "views/radar_widget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

static constexpr int windowWidth = 1200;
static constexpr int windowHeight = 680;

// Needs registerResources to have run, since the image lies under ":/", and an existing
// QApplication, which QPixmap requires. A failed load is not reported and leaves the icon empty.
void setupAppIcon()
{
    QPixmap pixmap;
    pixmap.load(applicationImageName);
    applicationIcon() = QIcon(pixmap);
    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setWindowIcon(applicationIcon());
}

// The order of the addTab calls is the order in which the arrow keys step through the tabs.
static void buildTabs(App& app)
{
    QTabWidget* tabs = app.Tabs;
    app.Radar = newRadarWidget(tabs);
    tabs->addTab(app.Radar->Widget, radarTabLabel);
    tabs->addTab(buildNetworksTab(app, tabs), networksTabLabel);
    tabs->addTab(buildMeterTab(app, tabs), meterTabLabel);
    tabs->addTab(buildChannelGraphTab(app, tabs), channelGraphTabLabel);
    tabs->addTab(buildChannelGraphTab2(app, tabs), channelLoadTabLabel);
    app.Analysis = newAnalysisTab(tabs);
    // No sweeping hardware exists here; the simulation stands in on request.
    if (qgetenv("WIFI_SWEEP_PRODUCER") == "simulation")
        startSimulatedSweeps(app.Analysis->Callbacks, simulatedSweepsOptionsFor(*app.Analysis));
    tabs->addTab(app.Analysis->Page, analysisTabLabel);
    tabs->addTab(buildDetailsTab(app, tabs), detailsTabLabel);
    tabs->addTab(buildSettingsTab(app, tabs), settingsTabLabel);
    tabs->addTab(buildInfoTab(app, tabs), infoTabLabel);
}

std::unique_ptr<App> buildMainWindow()
{
    auto* window = new HookedWidget<QMainWindow>();
    auto app = std::make_unique<App>();
    app->Window = window;
    loadAppSettings(*app);
    selectInterface(*app);
    window->setWindowTitle(programName);
    window->resize(windowWidth, windowHeight);

    auto* central = new QWidget();
    window->setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    app->Tabs = new QTabWidget(central);

    // The hook keeps the App's address, which stays the same when the unique_ptr is returned and
    // later released.
    App* record = app.get();
    window->keyPressHook = [record](QKeyEvent* event, const std::function<void(QKeyEvent*)>& base) {
        onMainKeyPress(*record, event, base);
    };

    buildTabs(*app);
    layout->addWidget(app->Tabs);

    // applyScanResults uses app.Radar without a null check, so no scan may start before buildTabs
    // has run.
    if (app->Scanner)
        startScan(*app);
    restartScanTimer(*app);
    return app;
}

// With nine tabs, Left on index 0 goes to 8 and Right on 8 goes to 0. Other keys go on to the base
// handler.
void onMainKeyPress(App& app, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base)
{
    const int key = event->key();
    const int count = app.Tabs->count();
    // Without tabs the wrap to the left would yield index -1, so the key is passed on.
    if (count == 0) {
        base(event);
        return;
    }
    int index = app.Tabs->currentIndex();
    if (key == Qt::Key_Left) {
        index -= 1;
        if (index < 0)
            index = count - 1;
        app.Tabs->setCurrentIndex(index);
        event->accept();
        return;
    }
    if (key == Qt::Key_Right) {
        index += 1;
        if (index >= count)
            index = 0;
        app.Tabs->setCurrentIndex(index);
        event->accept();
        return;
    }
    base(event);
}

int runMain(int argc, char** argv)
{
    // Copied before QApplication exists, because its constructor removes the options it recognises
    // from argv and the probe is given the full list.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    // Qt honours this attribute only when it is set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    // Never destroyed: tasks that are still running when the window closes
    // may be waiting on it, and the process ends right after this returns.
    static int applicationArgc = argc;
    // QApplication keeps a reference to the argc it receives, so it gets the static copy and not
    // the parameter.
    auto* application = new QApplication(applicationArgc, argv);
    setupAppIcon();
    relaunchUnlessProbeSucceeds(arguments);

    // Released and never deleted, because scan tasks hold the App's address and may still run
    // after the window has closed.
    App* app = buildMainWindow().release();
    app->Window->show();
    application->exec();
    return 0;
}
