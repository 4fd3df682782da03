/*
 * Gets the interfaces from a single run of the listing program, with no pre-scan or second try,
 * and reports a failed run with its output quoted.
 */
#include "scan/interface_command.h"

#include "platform/process_runner.h"
#include "scan/external_programs.h"
#include "scan/interface_listing.h"
#include "scan/quoted_output.h"

namespace {

// %1 the run's error, %2 the listing program's trimmed output, quoted.
const QString interfaceListingFailedFormat
    = QStringLiteral("Interface listing failed: %1; output: %2");

} // namespace

InterfacesResult listInterfaces()
{
    const ExternalPrograms& programs = externalPrograms();
    const ProcessRun run = runProgram(locateProgram(programs.ListingProgram),
        programs.InterfaceArguments, programs.ListingTimeoutMs);
    // Output of a failed run is not parsed, so no partial list is returned.
    if (run.Err) {
        return { {},
            Error::of(interfaceListingFailedFormat.arg(
                run.Err.Message, quoteProgramOutput(run.Output))) };
    }
    return { parseInterfaces(run.Output), Error::none() };
}
