#include "analysis/export_path.h"

#include "store/csv_scan_log.h"

#include <QDir>

QString exportPath(const QString& home, const QString& pattern)
{
    return QDir::toNativeSeparators(home + QLatin1Char('/') + pattern.arg(fileTimestamp()));
}
