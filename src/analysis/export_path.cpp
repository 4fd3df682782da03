/*
 * Builds the path of an export from a name pattern and a time stamp, and words the message for an
 * export that failed.
 */
#include "analysis/export_path.h"

#include "analysis/analysis_texts.h"
#include "platform/user_dirs.h"
#include "platform/write_target.h"
#include "store/csv_scan_log.h"
#include "store/file_write.h"

QString exportPath(const QString& home, const QString& pattern)
{
    return pathInFolder(home, pattern.arg(fileTimestamp()));
}

QString exportFailureText(const QString& path, const WholeFileResult& result)
{
    switch (result.Failed) {
    case WholeFileResult::Refused:
        return notRegularFileText(path, result.Detail);
    case WholeFileResult::Create:
        return exportCreateFailedFormat.arg(path, result.Detail);
    // Done shares the write text, so this value gets a text too.
    case WholeFileResult::Write:
    case WholeFileResult::Done:
        break;
    }
    return exportWriteFailedFormat.arg(path, result.Detail);
}
