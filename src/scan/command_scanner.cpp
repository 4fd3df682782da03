/*
 * Finds networks by running the listing program and parsing what it prints, with a second try when
 * the first finds fewer than two. Scan starts the pre-scan program, then passes the output of
 * runNetworksCommand to parseNetworks. Overlapping scans share one record of the last pre-scan
 * start, so they do not each start another.
 */
#include "scan/command_scanner.h"

#include "core/never_destroyed.h"
#include "platform/process_runner.h"
#include "scan/external_programs.h"
#include "scan/interface_command.h"
#include "scan/network_listing.h"
#include "scan/quoted_output.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::nanoseconds retryDelay { 1'200'000'000 };
constexpr std::chrono::nanoseconds preScanInterval { 2'000'000'000 };

// %1 the run's error, %2 the listing program's trimmed output, quoted.
const QString& listingFailedFormat
    = neverDestroyed(QStringLiteral("Network listing failed: %1; output: %2"));

// Shared by every scanner and every scan of the process.
std::mutex& preScanLock = *new std::mutex;
// Guarded by preScanLock; empty until the first attempt, which therefore always goes ahead.
std::optional<Clock::time_point> lastPreScanStart;

} // namespace

InterfacesResult CommandScanner::Interfaces() const
{
    return listInterfaces();
}

ScanResult CommandScanner::Scan() const
{
    runPreScanProgram();
    const CommandOutput out = runNetworksCommand(Interface);
    if (out.Err)
        return { {}, out.Err };
    QVector<Network> first = parseNetworks(out.Output);
    if (first.size() > 1)
        return { first, Error::none() };

    // Right after the radio was asked to rescan, the list is often still
    // nearly empty; one more look a moment later usually finds the rest.
    std::this_thread::sleep_for(retryDelay);
    // If the call above started a pre-scan, this one starts another only when the listing took
    // about 0.8 s or more: 0.8 s plus the 1.2 s delay reaches the 2 s interval.
    runPreScanProgram();
    const CommandOutput again = runNetworksCommand(Interface);
    // A failed second run does not fail the scan: the first list stands, even if empty.
    if (again.Err)
        return { first, Error::none() };
    QVector<Network> second = parseNetworks(again.Output);
    // The lists are never merged, and on equal counts the first is kept.
    if (second.size() > first.size())
        return { second, Error::none() };
    return { first, Error::none() };
}

CommandOutput runNetworksCommand(const QString& interfaceName)
{
    const ExternalPrograms& programs = externalPrograms();
    QStringList arguments = programs.NetworkArguments;
    if (!interfaceName.isEmpty())
        arguments.append(programs.InterfacePrefix + interfaceName);
    ProcessRun run
        = runProgram(locateProgram(programs.ListingProgram), arguments, programs.ListingTimeoutMs);
    if (run.Err) {
        return { run.Output,
            Error::of(listingFailedFormat.arg(run.Err.Message, quoteProgramOutput(run.Output))) };
    }
    return { run.Output, Error::none() };
}

void runPreScanProgram()
{
    {
        std::lock_guard<std::mutex> lock(preScanLock);
        const Clock::time_point now = Clock::now();
        if (lastPreScanStart && now - *lastPreScanStart < preScanInterval)
            return;
        // Set before the start, so a failed start also uses up the interval.
        lastPreScanStart = now;
    }
    const ExternalPrograms& programs = externalPrograms();
    startProgramDetached(locateProgram(programs.PreScanProgram), programs.PreScanArguments,
        ProgramWindow::Shown, ChildLifetime::EndsWithProgram);
}
