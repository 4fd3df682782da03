#pragma once

// The program's own main window for the analysis benchmarks, so that every
// plot, table and page has the size and the neighbours it has for the user.

#include "analysis/analysis_tab.h"
#include "app/main_window.h"
#include "bench_fixture.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>
#include <memory>

// The shown main window at its starting size with the analysis tab in front.
// It lives until the process ends.
inline App& benchWindow()
{
    static App* window = [] {
        App* app = buildMainWindow().release();
        app->ScanTimer->stop();
        app->Tabs->setCurrentWidget(app->Analysis->Page);
        app->Window->show();
        QCoreApplication::processEvents();
        return app;
    }();
    return *window;
}
