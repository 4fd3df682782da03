/*
 * Switches scan logging on and off from a check box and writes each scan's networks to a CSV log.
 * Ticking starts the auxiliary source on a background task, whose result comes back to the GUI
 * thread; only then are the source's handle and stop function stored in App and the log opened.
 * Each start and each untick moves a generation counter on, so a result that no longer matches the
 * box is recognised and its source stopped. A failed start unticks the box, which runs the toggle
 * handler again and cleans up through stopLogging.
 */
#include "views/logging_switch.h"

#include "core/texts.h"
#include "platform/line_logger.h"
#include "platform/tasks.h"
#include "store/csv_scan_log.h"

#include <QCheckBox>
#include <QTextDocument>

inline const QString startingText = QStringLiteral("Starting scan logging\u2026");
inline const QString sourceFailureToolTip = QStringLiteral("Scan logging could not start: %1");
inline const QString fileFailureToolTip
    = QStringLiteral("Scan logging could not open its CSV file: %1");
inline const QString sourceFailureLogLine
    = QStringLiteral("Scan logging: the auxiliary source did not start: %1");
inline const QString fileFailureLogLine
    = QStringLiteral("Scan logging: the CSV scan log could not be opened: %1");
inline const QString logOpenedLogLine = QStringLiteral("Scan logging to %1");
inline const QString startTaskFailureLogLine = QStringLiteral("Scan logging could not start: %1");
// Number of rows, the log's path, the error.
inline const QString batchTaskFailureLogLine
    = QStringLiteral("Scan logging: %1 rows were not written to %2: %3");

// Error texts may carry paths and outside text; a tool tip that Qt would
// take for rich text is escaped so it shows literally.
static QString plainToolTip(const QString& text)
{
    // Plain text passes unchanged. In the wrapped form pre-wrap keeps line breaks and runs of
    // spaces, which rich text would otherwise collapse.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped()
        + QStringLiteral("</p>");
}

QString logStartingText()
{
    return startingText;
}

QString logSourceFailureToolTip(const QString& error)
{
    return plainToolTip(sourceFailureToolTip.arg(error));
}

QString logFileFailureToolTip(const QString& error)
{
    return plainToolTip(fileFailureToolTip.arg(error));
}

void onLoggingToggled(App& app)
{
    QCheckBox* box = app.LogCheck;
    if (box == nullptr)
        return;
    if (box->isChecked()) {
        // Ticked with both source and log in place means there is nothing to start; if either is
        // missing, a start is attempted.
        if (app.AuxHandle && app.CsvLog)
            return;
        // The number taken here travels with the worker. If this start gets 5 and an untick moves
        // the counter to 6, the result carrying 5 is stale when it arrives.
        const qint64 generation = ++app.LogGeneration;
        box->setEnabled(false);
        box->setToolTip(startingText);
        // The worker holds a plain pointer, so the App must outlive the task and the handling of
        // its result.
        App* record = &app;
        const Error started
            = startBackgroundTask([record, generation] { logStartWorker(record, generation); });
        if (started) {
            // As a source that did not start: the untick runs this handler
            // again, which moves the counter on and finds nothing to stop.
            logLine(startTaskFailureLogLine.arg(started.Message));
            box->setChecked(false);
            box->setToolTip(logSourceFailureToolTip(started.Message));
            box->setEnabled(true);
        }
        return;
    }
    // Moving the counter on first makes a start still under way stale, so its result cannot switch
    // logging back on.
    ++app.LogGeneration;
    stopLogging(app);
}

// Runs on the background task and leaves App's fields alone; they are read and changed in
// onLogStartResult on the GUI thread. The result is captured by reference from this stack frame,
// so runOnGuiThread has to run the function before it returns.
void logStartWorker(App* app, qint64 generation)
{
    AuxStartResult started = startAuxSource(auxManager());
    runOnGuiThread([app, generation, &started] {
        onLogStartResult(*app, generation, started.Handle, started.Stop, started.Err);
    });
}

namespace {
// Whatever path onLogStartResult leaves by, the box can be used again.
struct EnableOnExit {
    QCheckBox* Box;
    ~EnableOnExit() { Box->setEnabled(true); }
};
} // namespace

void onLogStartResult(App& app, qint64 generation, std::shared_ptr<AuxSourceState> handle,
    std::function<void()> stop, Error error)
{
    QCheckBox* box = app.LogCheck;
    if (box == nullptr)
        return;
    EnableOnExit enable { box };

    const bool stale = app.LogGeneration.load() != generation || !box->isChecked();
    // A source that did start for an outdated request is not stored anywhere, so the stop function
    // passed in is called here to end it.
    if (stale) {
        if (!error && stop)
            stop();
        return;
    }
    if (error) {
        logLine(sourceFailureLogLine.arg(error.Message));
        box->setChecked(false);
        box->setToolTip(logSourceFailureToolTip(error.Message));
        return;
    }
    // Stored before the log is opened: if opening fails, the untick below reaches stopLogging,
    // which can stop the source only through these two fields.
    app.AuxHandle = std::move(handle);
    app.AuxStop = std::move(stop);
    // A log that is already open is kept; only the source was missing.
    if (app.CsvLog)
        return;

    CsvScanLogResult opened = openCsvScanLog();
    if (opened.Err) {
        logLine(fileFailureLogLine.arg(opened.Err.Message));
        // Unticking runs the toggle, whose stopLogging already stops the
        // source; the check below then finds nothing left to stop.
        box->setChecked(false);
        box->setToolTip(logFileFailureToolTip(opened.Err.Message));
        if (app.AuxStop) {
            std::function<void()> stopSource = std::move(app.AuxStop);
            app.AuxStop = nullptr;
            stopSource();
        }
        app.AuxHandle.reset();
        return;
    }
    app.CsvLog = opened.Log;
    logLine(logOpenedLogLine.arg(app.CsvLog->Path));
}

// Each pointer is cleared once dealt with, so a repeated call finds nothing to do. Resetting
// CsvLog drops only App's share; an append task still running holds its own and keeps the object
// alive.
void stopLogging(App& app)
{
    if (app.CsvLog) {
        closeCsvScanLog(*app.CsvLog);
        app.CsvLog.reset();
    }
    if (app.AuxHandle) {
        if (app.AuxStop) {
            // The function is taken out of App before it is called, so a nested stopLogging cannot
            // call it again. The explicit nullptr is needed because a moved-from std::function has
            // unspecified content.
            std::function<void()> stopSource = std::move(app.AuxStop);
            app.AuxStop = nullptr;
            stopSource();
        }
        app.AuxHandle.reset();
    }
}

void logScanResults(App& app, const NetworkList& networks)
{
    if (!app.CsvLog || app.LogCheck == nullptr || !app.LogCheck->isChecked())
        return;
    // Read once per scan, so all rows of the batch carry the same reading.
    const AuxReading reading = currentAuxReading(auxManager()).Reading;
    QVector<Network> rows;
    rows.reserve(static_cast<int>(networks.size()));
    // The records are copied by value so the background task does not share them with the GUI. A
    // null entry becomes a default Network, which keeps one row per list entry.
    for (const NetworkRef& record : networks)
        rows.append(record ? *record : Network());
    std::shared_ptr<CsvScanLog> log = app.CsvLog;
    const int count = rows.size();
    const Error started
        = startBackgroundTask([log, rows, reading] { csvAppendWorker(log, rows, reading); });
    // Nothing is retried: the batch is dropped and reported. All three values go into one arg
    // call, so a percent sign in the path is not taken for a placeholder.
    if (started)
        logLine(batchTaskFailureLogLine.arg(formatInteger(count), log->Path, started.Message));
}

void csvAppendWorker(std::shared_ptr<CsvScanLog> log, QVector<Network> rows, AuxReading reading)
{
    appendCsvScanLog(*log, rows, reading);
}
