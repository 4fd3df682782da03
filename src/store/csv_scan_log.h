/*
 * Declares a CSV scan log that is opened once, takes batches of rows and is closed; the shared
 * pointer lets several holders use it.
 */
#pragma once

#include "core/error.h"
#include "core/network.h"
#include "store/aux_source.h"

#include <QFile>
#include <QMutex>
#include <QString>
#include <QVector>
#include <memory>

class CsvWriter;

// An open CSV scan log.
struct CsvScanLog {
    QMutex Mu;
    std::unique_ptr<QFile> File;
    // Declared after File, so it is destroyed first; it points into File.
    std::unique_ptr<CsvWriter> Writer;
    QString Path;
    ~CsvScanLog();
};

struct CsvScanLogResult {
    std::shared_ptr<CsvScanLog> Log;
    Error Err;
};

// Now, in the file time-stamp layout.
QString fileTimestamp();
CsvScanLogResult openCsvScanLog();
void appendCsvScanLog(CsvScanLog& log, const QVector<Network>& rows, const AuxReading& reading);
void closeCsvScanLog(CsvScanLog& log);
