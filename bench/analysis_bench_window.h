#pragma once

// The program's own main window for the analysis benchmarks, so that every
// plot, table and page has the size and the neighbours it has for the user.

#include "analysis/analysis_tab.h"
#include "app/main_window.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

// Call before the QApplication exists: an own home and configuration, and an
// empty listing program first on the path, so the scans that the window
// starts by itself find nothing and stay out of the measurement.
inline void isolateBenchHome()
{
    static QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    QFile listing(home.filePath(QStringLiteral("wifi-listing")));
    listing.open(QIODevice::WriteOnly);
    listing.write("#!/bin/sh\nexit 0\n");
    listing.close();
    listing.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(home.path()) + ':' + qgetenv("PATH"));
}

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
