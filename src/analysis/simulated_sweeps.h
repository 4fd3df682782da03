#pragma once

#include "analysis/sweep.h"

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

struct AnalysisTab;
struct AnalysisWorkerCallbacks;

// A stand-in sweep producer: a simulated spectrum delivered through the
// callbacks from a thread of its own. No sweeping hardware exists here, so
// this is what feeds the default mode when the program is asked to simulate.
struct SimulatedSweepsOptions {
    quint64 StartHz = 2400000000ULL;
    quint64 EndHz = 2500000000ULL;
    int Points = 512;
    int PeriodMs = 250;
    // 0 keeps sweeping until stopped.
    qint64 MaxSweeps = 0;
};

// The running producer's handle. The thread is detached (it must never hold
// up the end of the process); Stop asks it to end, Finished tells it has.
struct SimulatedSweeps {
    std::mutex Mu;
    std::condition_variable Wake;
    std::atomic<bool> StopRequested { false };
    std::atomic<bool> Finished { false };
    std::atomic<qint64> Delivered { 0 };
};

// The profile's range, or 2400 to 2500 MHz when the profile has none or its
// range is empty (start at or above end).
SimulatedSweepsOptions simulatedSweepsOptionsFor(const AnalysisTab& tab);

std::shared_ptr<SimulatedSweeps> startSimulatedSweeps(
    std::shared_ptr<AnalysisWorkerCallbacks> callbacks, const SimulatedSweepsOptions& options);
// Does not wait: the producer may be blocked in a hand-off to this very thread.
void stopSimulatedSweeps(SimulatedSweeps& producer);

// One simulated sweep at a time of the simulation: the producer's sweep n is
// at n periods. Its carriers are on for 4 s, then off for 4 s, and so on.
void simulateSweep(const SimulatedSweepsOptions& options, double seconds, quint32 seed,
    FrequencyList& frequencies, LevelList& levels);
