#include "analysis/session_log.h"

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "core/texts.h"
#include "platform/user_dirs.h"
#include "platform/write_target.h"
#include "store/file_write.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>

void appendSessionLog(
    AnalysisTab& tab, const QString& eventText, quint64 rangeStart, quint64 rangeEnd)
{
    if (tab.SessionLogPath.isEmpty()) {
        const PathResult path = programConfigFile(sessionLogFileName);
        if (path.Err)
            return;
        tab.SessionLogPath = path.Path;
    }
    if (createFolder(QFileInfo(tab.SessionLogPath).path()))
        return;
    // A pipe, a device or a folder at the name is left alone, without
    // waiting for it.
    const OpenedForWriting opened = openForWriting(
        tab.SessionLogPath, QIODevice::WriteOnly | QIODevice::Append, filePermissions);
    if (!opened.File)
        return;
    QFile& file = *opened.File;
    // A new file gets the program's permissions whatever the umask says; an
    // existing one keeps its own.
    if (opened.Created)
        file.setPermissions(filePermissions);
    const QString source = tab.SourceCombo != nullptr ? tab.SourceCombo->currentText() : QString();
    const QString line
        = sessionLogLineFormat.arg(QDateTime::currentDateTime().toString(rowTimestampLayout),
            eventText, QString::number(rangeStart), QString::number(rangeEnd), source);
    file.write(line.toUtf8());
}
