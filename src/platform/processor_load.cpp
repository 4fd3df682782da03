#include "platform/processor_load.h"

#include <QList>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFile>
#endif

namespace {

constexpr double percent = 100.0;
// user nice system idle iowait irq softirq steal; the guest times that may
// follow are already part of user and nice.
constexpr int countedFields = 8;
constexpr int minimumFields = 4;
constexpr int idleField = 3;
constexpr int iowaitField = 4;

#ifdef Q_OS_WIN

quint64 ticks(const FILETIME& time)
{
    return (static_cast<quint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::optional<ProcessorTimes> readProcessorTimes()
{
    FILETIME idle {}, kernel {}, user {};
    if (!GetSystemTimes(&idle, &kernel, &user))
        return std::nullopt;
    // The kernel time includes the idle time.
    const quint64 total = ticks(kernel) + ticks(user);
    return ProcessorTimes { total - std::min(ticks(idle), total), total };
}

#else

constexpr qint64 maxStatLineBytes = 4096;

std::optional<ProcessorTimes> readProcessorTimes()
{
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The aggregate line comes first; the per-processor lines are not needed.
    return parseProcStat(file.readLine(maxStatLineBytes));
}

#endif

} // namespace

std::optional<ProcessorTimes> parseProcStat(const QByteArray& text)
{
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.first() != "cpu")
            continue;
        if (fields.size() - 1 < minimumFields)
            return std::nullopt;
        quint64 values[countedFields] = {};
        quint64 total = 0;
        const int count = std::min(countedFields, fields.size() - 1);
        for (int i = 0; i < count; ++i) {
            bool ok = false;
            values[i] = fields[i + 1].toULongLong(&ok);
            if (!ok || values[i] > ~total)
                return std::nullopt;
            total += values[i];
        }
        const quint64 idle = values[idleField] + values[iowaitField];
        return ProcessorTimes { total - idle, total };
    }
    return std::nullopt;
}

std::optional<double> advanceProcessorLoad(ProcessorLoadSampler& sampler, const ProcessorTimes& now)
{
    const bool first = !sampler.HasSample;
    const quint64 lastBusy = sampler.LastBusy;
    const quint64 lastTotal = sampler.LastTotal;
    if (!first && now.Total == lastTotal)
        return std::nullopt;
    sampler.LastBusy = now.Busy;
    sampler.LastTotal = now.Total;
    sampler.HasSample = true;
    // Counters that went back (a wrap, a replaced source) only restart.
    if (first || now.Total < lastTotal)
        return std::nullopt;
    // The busy time may fall a little: Linux's I/O wait can go backwards.
    const double busy = static_cast<double>(static_cast<qint64>(now.Busy - lastBusy));
    const double total = static_cast<double>(now.Total - lastTotal);
    return std::clamp(busy / total * percent, 0.0, percent);
}

std::shared_ptr<ProcessorLoadSampler> newProcessorLoadSampler()
{
    auto sampler = std::make_shared<ProcessorLoadSampler>();
    sampleProcessorLoad(*sampler);
    return sampler;
}

std::optional<double> sampleProcessorLoad(ProcessorLoadSampler& sampler)
{
    const std::optional<ProcessorTimes> now = readProcessorTimes();
    if (!now)
        return std::nullopt;
    return advanceProcessorLoad(sampler, *now);
}
