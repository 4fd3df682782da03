#pragma once

#include <memory>
#include <optional>
#include <QtGlobal>

// Samples the processor times of the whole machine. Each call to
// sampleProcessorLoad returns the busy share of all processors since the
// previous sample, in percent, without waiting.
struct ProcessorLoadSampler {
    quint64 LastBusy = 0;
    quint64 LastTotal = 0;
    bool HasSample = false;
};

// Takes a sample now; the first one only sets the starting point.
std::shared_ptr<ProcessorLoadSampler> newProcessorLoadSampler();
// The load since the previous sample, 0 to 100; none when no time passed or
// the processor times cannot be read.
std::optional<double> sampleProcessorLoad(ProcessorLoadSampler& sampler);
