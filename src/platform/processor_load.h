#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <optional>

// Samples the processor times of the whole machine. Each call to
// sampleProcessorLoad returns the busy share of all processors since the
// previous sample, in percent, without waiting.
struct ProcessorLoadSampler {
    quint64 LastBusy = 0;
    quint64 LastTotal = 0;
    bool HasSample = false;
};

// Processor time of all processors together since boot, in the system's
// own ticks.
struct ProcessorTimes {
    quint64 Busy = 0;
    quint64 Total = 0;
};

// Takes a sample now; the first one only sets the starting point.
std::shared_ptr<ProcessorLoadSampler> newProcessorLoadSampler();
// The load since the previous sample, 0 to 100; none when no time passed or
// the processor times cannot be read.
std::optional<double> sampleProcessorLoad(ProcessorLoadSampler& sampler);

// The times of the aggregate "cpu" line of Linux's /proc/stat text: busy is
// the total less idle and I/O wait. None when the line is missing or cannot
// be read.
std::optional<ProcessorTimes> parseProcStat(const QByteArray& text);
// Moves the sampler on to now and returns the load since its previous
// sample; the first sample, and one with no elapsed time, give none.
std::optional<double> advanceProcessorLoad(
    ProcessorLoadSampler& sampler, const ProcessorTimes& now);
