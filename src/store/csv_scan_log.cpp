#include "store/csv_scan_log.h"

#include "core/texts.h"

#include <QDateTime>

// Placeholder until the CSV scan log lands.
class CsvWriter {};

CsvScanLog::~CsvScanLog() = default;

QString fileTimestamp()
{
    return QDateTime::currentDateTime().toString(fileTimestampLayout);
}

CsvScanLogResult openCsvScanLog()
{
    return {nullptr, Error::of(QStringLiteral("CSV scan log not available yet"))};
}

void appendCsvScanLog(CsvScanLog&, const QVector<Network>&, const AuxReading&) {}

void closeCsvScanLog(CsvScanLog&) {}
