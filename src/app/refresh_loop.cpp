#include "app/refresh_loop.h"

#include "analysis/analysis_tab.h"
#include "core/radar_angle.h"
#include "platform/line_logger.h"
#include "platform/tasks.h"
#include "views/channel_graph_tabs.h"
#include "views/details_tab.h"
#include "views/logging_switch.h"
#include "views/meter_tab.h"
#include "views/networks_tab.h"
#include "views/radar_widget.h"

#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <cstdio>

inline const QString scanFailedText = QStringLiteral("Scan failed:");
inline const QString scanCountMessage = QStringLiteral("Scan applied: %1 networks");

void restartScanTimer(App& app)
{
    if (app.ScanTimer == nullptr) {
        auto* timer = new QTimer(app.Window);
        timer->setSingleShot(false);
        App* record = &app;
        QObject::connect(timer, &QTimer::timeout, timer, [record] { onScanTimerTimeout(*record); });
        app.ScanTimer = timer;
    }
    if (app.Scanner) {
        int period = defaultIntervalMs;
        if (app.Settings) {
            if (app.Settings->IntervalMs < minimumIntervalMs)
                app.Settings->IntervalMs = defaultIntervalMs;
            period = app.Settings->IntervalMs;
        }
        app.ScanTimer->stop();
        app.ScanTimer->start(period);
    } else {
        app.ScanTimer->stop();
    }
}

void onScanTimerTimeout(App& app)
{
    startScan(app);
}

void startScan(App& app)
{
    if (!app.Scanner)
        return;
    ScannerRef scanner = app.Scanner;
    App* record = &app;
    startBackgroundTask([scanner, record] { scanWorker(scanner, record); });
}

// The error carries the listing program's output, which may span lines; the
// console gets one line per failed scan all the same.
static QByteArray failedScanLine(const QString& error)
{
    QString flat = error;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return (scanFailedText + QLatin1Char(' ') + flat + QLatin1Char('\n')).toUtf8();
}

void scanWorker(ScannerRef scanner, App* app)
{
    const ScanResult result = scanner->Scan();
    if (result.Err) {
        const QByteArray line = failedScanLine(result.Err.Message);
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fflush(stdout);
        return;
    }
    if (result.Networks.isEmpty())
        return;
    const NetworkList networks = toNetworkList(result.Networks);
    runOnGuiThread([app, &networks] { applyScanResults(*app, networks); });
}

void applyScanResults(App& app, const NetworkList& networks)
{
    const double step = fullCircle / static_cast<double>(networks.size());
    for (size_t i = 0; i < networks.size(); ++i)
        networks[i]->RadarAngle = static_cast<double>(i) * step;

    app.Radar->Networks = networks;
    recordHistory(*app.Radar, networks);
    app.Radar->Widget->update();

    if (app.DetailsTable != nullptr) {
        logLine(scanCountMessage.arg(networks.size()));
        fillDetailsTable(app, networks);
    }
    if (app.NetTable != nullptr)
        fillNetworksTable(app, networks);
    updateMeterNetworks(app, networks);
    updateChannelGraph(app, networks);
    updateChannelGraph2(app, networks);
    if (app.Analysis)
        analysisOnScan(*app.Analysis, networks);
    logScanResults(app, networks);
}
