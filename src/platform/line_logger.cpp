/*
 * Builds a timestamped UTF-8 line first, then writes and flushes it under one process-wide mutex.
 */
#include "platform/line_logger.h"

#include "core/never_destroyed.h"
#include "core/texts.h"

#include <QDateTime>
#include <cstdio>
#include <mutex>

void logLine(const QString& message)
{
    // Never freed, so a detached thread that logs during exit cannot lock a destroyed mutex.
    static std::mutex& mutex = *new std::mutex;
    const QByteArray line = (QDateTime::currentDateTime().toString(rowTimestampLayout)
                             + QLatin1Char(' ') + message + QLatin1Char('\n'))
                                .toUtf8();
    std::lock_guard<std::mutex> lock(mutex);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}
