#include "analysis/simulated_sweeps.h"

#include "analysis/analysis_profile.h"
#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/sweep_callbacks.h"
#include "platform/line_logger.h"
#include "platform/tasks.h"

#include <chrono>
#include <cmath>
#include <random>

namespace {

constexpr double noiseFloorDbm = -95.0;
constexpr double noiseSpreadDb = 3.0;
// Turns decibels into an exponent for std::exp: 10 dB gives exp(2.3026) = 10, a tenfold power.
constexpr double powerPerDb = 0.23025850929940456840; // ln(10) / 10
constexpr double dbPerDecade = 10;
constexpr double twoPi = 6.28318530717958647692;

// The simulated signals are on for the first carrierOnS of each spell of
// carrierOnS + carrierOffS, from the start. While they are on every sweep
// raises findings, each of which replaces the tab's message; while they are
// off none does, so the badge goes back to idle and a message stays readable.
constexpr double carrierOnS = 4;
constexpr double carrierOffS = 4;

// The simulation's clock advances one period per sweep rather than with the
// wall clock, so a spell is the same number of sweeps however long the
// hand-offs to a busy GUI thread take.
constexpr double msPerSecond = 1000;

// A carrier sits at a share of the range and may drift around it.
struct Carrier {
    double Position; // share of the range, 0 to 1
    double DriftShare; // how far it wanders, as a share of the range
    double DriftPeriodS;
    double LevelDbm;
    double WidthShare; // spread, as a share of the range
};

// The first, the strongest, stays put: its wandering top would make the strongest point
// of the kept sweeps move, which the unstable-peak check reports for as long
// as those sweeps stay in the history, well into the next quiet spell.
constexpr Carrier carriers[] = {
    { 0.12, 0.000, 1, -52, 0.012 },
    { 0.37, 0.010, 25, -63, 0.020 },
    { 0.64, 0.020, 60, -70, 0.015 },
    { 0.85, 0.000, 1, -58, 0.010 },
};

// Never off, and too weak for the excess and strong-point checks. Over noise
// alone the strongest point of a quiet sweep would jump from sweep to sweep,
// which is an unstable peak; this one holds it in place.
constexpr Carrier steadySignal = { 0.75, 0.000, 1, -84, 0.002 };

bool carriersOn(double seconds)
{
    return std::fmod(seconds, carrierOnS + carrierOffS) < carrierOnS;
}

double carrierCentre(const Carrier& c, double seconds)
{
    return c.Position + c.DriftShare * std::sin(twoPi * seconds / c.DriftPeriodS);
}

double carrierPowerMw(const Carrier& c, double share, double seconds)
{
    const double distance = (share - carrierCentre(c, seconds)) / c.WidthShare;
    return std::exp(powerPerDb * c.LevelDbm - distance * distance);
}

// The last point lands exactly on the end of the range. For a span of 100000000 and 512 points
// there are 511 steps of 195694 with 366 left over; index 511 gives 99999634 + 366. Fewer than two
// points would mean dividing by zero steps or less.
quint64 pointFrequency(quint64 start, quint64 span, int index, int points)
{
    if (points < 2)
        return start;
    const quint64 steps = static_cast<quint64>(points - 1);
    const quint64 i = static_cast<quint64>(index);
    // Split so that no product overflows, whatever the span.
    return start + span / steps * i + span % steps * i / steps;
}

void waitForNext(SimulatedSweeps& producer, int periodMs)
{
    std::unique_lock<std::mutex> lock(producer.Mu);
    // The predicate ends the wait early on a stop, returns at once if the stop came before the
    // wait, and sends spurious wake-ups back to sleep.
    producer.Wake.wait_for(lock, std::chrono::milliseconds(periodMs),
        [&producer] { return producer.StopRequested.load(); });
}

void runProducer(std::shared_ptr<AnalysisWorkerCallbacks> callbacks,
    std::shared_ptr<SimulatedSweeps> producer, SimulatedSweepsOptions options)
{
    if (callbacks->OnStatus)
        callbacks->OnStatus(simulatedSweepsStatus);
    quint32 seed = 1;
    for (qint64 sweep = 0; !producer->StopRequested; ++sweep) {
        const double seconds = double(sweep) * options.PeriodMs / msPerSecond;
        FrequencyList frequencies;
        LevelList levels;
        simulateSweep(options, seconds, seed++, frequencies, levels);
        if (producer->StopRequested)
            break;
        // The lists change owner: nothing here touches them after the call.
        if (callbacks->OnSweep)
            callbacks->OnSweep(std::move(frequencies), std::move(levels));
        const qint64 delivered = ++producer->Delivered;
        if (options.MaxSweeps > 0 && delivered >= options.MaxSweeps)
            break;
        if (options.PeriodMs > 0)
            waitForNext(*producer, options.PeriodMs);
    }
    producer->Finished = true;
}

} // namespace

SimulatedSweepsOptions simulatedSweepsOptionsFor(const AnalysisTab& tab)
{
    SimulatedSweepsOptions options;
    if (tab.Profile && tab.Profile->RangeStartHz < tab.Profile->RangeEndHz) {
        options.StartHz = tab.Profile->RangeStartHz;
        options.EndHz = tab.Profile->RangeEndHz;
    }
    return options;
}

std::shared_ptr<SimulatedSweeps> startSimulatedSweeps(
    std::shared_ptr<AnalysisWorkerCallbacks> callbacks, const SimulatedSweepsOptions& options)
{
    auto producer = std::make_shared<SimulatedSweeps>();
    if (!callbacks) {
        // Finished is also set when no task runs, here and after a failed start, so that code
        // watching it does not wait for a producer that never existed.
        producer->Finished = true;
        return producer;
    }
    const Error started
        = startBackgroundTask([callbacks = std::move(callbacks), producer, options] {
              runProducer(callbacks, producer, options);
          });
    if (started) {
        logLine(producerNotStartedFormat.arg(started.Message));
        producer->Finished = true;
    }
    return producer;
}

void stopSimulatedSweeps(SimulatedSweeps& producer)
{
    {
        // Setting the flag under Mu keeps it from falling between the producer's check of the
        // predicate and its sleep, where the notification would be lost and the stop would wait
        // out the whole period.
        std::lock_guard<std::mutex> lock(producer.Mu);
        producer.StopRequested = true;
    }
    producer.Wake.notify_all();
}

void simulateSweep(const SimulatedSweepsOptions& options, double seconds, quint32 seed,
    FrequencyList& frequencies, LevelList& levels)
{
    const int points = std::max(options.Points, 0);
    const quint64 span = options.EndHz > options.StartHz ? options.EndHz - options.StartHz : 0;
    std::minstd_rand random(seed);
    std::uniform_real_distribution<double> noise(-noiseSpreadDb, noiseSpreadDb);
    const bool on = carriersOn(seconds);
    frequencies.resize(points);
    levels.resize(points);
    for (int i = 0; i < points; ++i) {
        frequencies[i] = pointFrequency(options.StartHz, span, i, points);
        const double share = points < 2 ? 0 : double(i) / double(points - 1);
        double powerMw = std::exp(powerPerDb * (noiseFloorDbm + noise(random)));
        powerMw += carrierPowerMw(steadySignal, share, seconds);
        if (on)
            for (const Carrier& c : carriers)
                powerMw += carrierPowerMw(c, share, seconds);
        levels[i] = dbPerDecade * std::log10(powerMw);
    }
}
