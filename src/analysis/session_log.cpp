#include "analysis/session_log.h"

#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "core/texts.h"
#include "platform/user_dirs.h"
#include "store/file_write.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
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
    QFile file(tab.SessionLogPath);
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // A new file gets the program's permissions whatever the umask says; an
    // existing one keeps its own.
    if (!existed)
        file.setPermissions(filePermissions);
    const QString source = tab.SourceCombo != nullptr ? tab.SourceCombo->currentText() : QString();
    const QString line
        = sessionLogLineFormat.arg(QDateTime::currentDateTime().toString(rowTimestampLayout),
            eventText, QString::number(rangeStart), QString::number(rangeEnd), source);
    file.write(line.toUtf8());
}
