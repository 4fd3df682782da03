#pragma once

// What became of the processes that fake programs started: they write their
// pids to a file, and the test asks which of them still run.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <csignal>
#include <unistd.h>

// Whether pid names a process that has not ended; a zombie has ended.
inline bool stillRuns(int pid)
{
    if (pid <= 0 || ::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int state = text.lastIndexOf(')') + 2;
    return state < 2 || state >= text.size() || text[state] != 'Z';
}

// The pids in a file of one pid per line; none when there is no file.
inline QList<int> pidsIn(const QString& path)
{
    QList<int> pids;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                pids.append(line.trimmed().toInt());
    return pids;
}

// Those of pids that still run.
inline QList<int> stillRunning(const QList<int>& pids)
{
    QList<int> running;
    for (int pid : pids)
        if (stillRuns(pid))
            running.append(pid);
    return running;
}

// Ends what a test left behind, so that a failed check leaves nothing. Only
// those that still run: the pid of one that has ended may be another's now.
inline void killAll(const QList<int>& pids)
{
    for (int pid : stillRunning(pids))
        ::kill(pid, SIGKILL);
}
