#include "scan/startup_probe.h"

#include "platform/executable_path.h"
#include "platform/process_runner.h"
#include "scan/external_programs.h"

#include <cstdlib>

bool runStartupProbe()
{
    const ExternalPrograms& programs = externalPrograms();
    return !runProgram(
        locateProgram(programs.ProbeProgram), programs.ProbeArguments, waitWithoutBound)
                .Err;
}

void relaunchUnlessProbeSucceeds(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i)
        if (arguments[i] == skipProbeMarker)
            return;
    if (runStartupProbe())
        return;
    const PathResult own = ownExecutablePath();
    if (own.Err || own.Path.isEmpty())
        return;
    const ExternalPrograms& programs = externalPrograms();
    startProgramDetached(locateProgram(programs.RelaunchProgram),
        { programs.RelaunchSwitch, relaunchCommandLine(programs, own.Path) },
        ProgramWindow::Hidden);
    // Nothing has been built yet that would need saving; the relaunched
    // program takes over from here.
    std::_Exit(0);
}
