#include "analysis/export_path.h"

#include "platform/user_dirs.h"
#include "store/csv_scan_log.h"

QString exportPath(const QString& home, const QString& pattern)
{
    return pathInFolder(home, pattern.arg(fileTimestamp()));
}
