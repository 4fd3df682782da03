#pragma once

#include "core/error.h"
#include "core/network.h"
#include "store/aux_source.h"
#include "views/app.h"

#include <QVector>
#include <functional>
#include <memory>

struct CsvScanLog;

void onLoggingToggled(App& app);
void logStartWorker(App* app, qint64 generation);
// Applies the outcome of the start attempt of the given generation.
void onLogStartResult(App& app, qint64 generation, std::shared_ptr<AuxSourceState> handle,
    std::function<void()> stop, Error error);
// Closes the log first, then stops the source.
void stopLogging(App& app);
void logScanResults(App& app, const NetworkList& networks);
void csvAppendWorker(std::shared_ptr<CsvScanLog> log, QVector<Network> rows, AuxReading reading);

// Texts of the switch, for the log lines and tool tips built from them.
QString logStartingText();
QString logSourceFailureToolTip(const QString& error);
QString logFileFailureToolTip(const QString& error);
