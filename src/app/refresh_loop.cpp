/*
 * Scans for networks at a set interval and brings the views up to date. The timer calls startScan,
 * which runs scanWorker as a background task; the worker hands its list to the GUI thread, where
 * it is applied to the tabs. Scans can overlap, so each is numbered at its start and a result
 * older than the one last applied is dropped. A failed scan writes one line to stdout and leaves
 * the views alone.
 */
#include "app/refresh_loop.h"

#include "analysis/analysis_tab.h"
#include "core/never_destroyed.h"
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

// Written by scan tasks.
inline const QString& scanFailedText = neverDestroyed(QStringLiteral("Scan failed:"));
inline const QString scanCountMessage = QStringLiteral("Scan applied: %1 networks");

// Creates the timer on the first call and reuses it afterwards, so it can be called again whenever
// the interval or the scanner changes. Without a scanner the timer is left stopped.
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
            // An interval below the minimum is replaced by the default, not raised to the minimum,
            // and the correction is stored in the settings.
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

quint64 nextScanNumber(App& app)
{
    return ++app.ScansStarted;
}

namespace {

// The error carries the listing program's output, which may span lines; the
// console gets one line per failed scan all the same, whichever of Unicode's
// line breaks the output uses.
QByteArray failedScanLine(const QString& error)
{
    QString flat;
    flat.reserve(error.size());
    for (int i = 0; i < error.size(); ++i) {
        const QChar c = error[i];
        switch (c.unicode()) {
        // A carriage return followed by a line feed is one break: "a\r\nb" becomes "a b" with a
        // single space.
        case u'\r':
            if (i + 1 < error.size() && error[i + 1] == QLatin1Char('\n'))
                ++i;
            flat += QLatin1Char(' ');
            break;
        case u'\n':
        case u'\v':
        case u'\f':
        case 0x0085: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            flat += QLatin1Char(' ');
            break;
        default:
            flat += c;
        }
    }
    return (scanFailedText + QLatin1Char(' ') + flat + QLatin1Char('\n')).toUtf8();
}

// Writes the finished line in one call, so that scans failing at the same time do not mix their
// text within a line. The flush makes it appear at once even when stdout is a pipe.
void writeFailedScanLine(const QString& error)
{
    const QByteArray line = failedScanLine(error);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace

void startScan(App& app)
{
    if (!app.Scanner)
        return;
    // Copied so that the task stays with the scanner it started with, even if app.Scanner is
    // changed meanwhile.
    ScannerRef scanner = app.Scanner;
    App* record = &app;
    // Taken before the task starts, so numbers follow the order of starting, not of finishing. A
    // task that fails to start merely leaves a gap.
    const quint64 scanNumber = nextScanNumber(app);
    const Error started = startBackgroundTask(
        [scanner, record, scanNumber] { scanWorker(scanner, record, scanNumber); });
    if (started)
        writeFailedScanLine(started.Message);
}

void scanWorker(ScannerRef scanner, App* app, quint64 scanNumber)
{
    const ScanResult result = scanner->Scan();
    if (result.Err) {
        writeFailedScanLine(result.Err.Message);
        return;
    }
    // An empty result keeps the networks already shown, and applyScanResults divides by the number
    // of networks.
    if (result.Networks.isEmpty())
        return;
    const NetworkList networks = toNetworkList(result.Networks);
    // The list is captured by reference, so this call must block until the GUI thread has applied
    // it.
    runOnGuiThread([app, scanNumber, &networks] { applyScanIfNewest(*app, scanNumber, networks); });
}

// If scan 5 finishes before scan 4, it is applied first and 4 is then dropped, since 4 < 5.
void applyScanIfNewest(App& app, quint64 scanNumber, const NetworkList& networks)
{
    if (scanNumber < app.LastAppliedScan)
        return;
    app.LastAppliedScan = scanNumber;
    applyScanResults(app, networks);
}

// Must run on the GUI thread with a list that is not empty.
void applyScanResults(App& app, const NetworkList& networks)
{
    // Spreads the networks evenly: four of them sit at 0, 1/4, 1/2 and 3/4 of fullCircle. The
    // angles are set before the radar receives the list and repaints.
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
