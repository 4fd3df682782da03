#include "scan/startup_probe.h"

#include "platform/executable_path.h"
#include "platform/line_logger.h"
#include "platform/process_runner.h"
#include "scan/external_programs.h"

#include <QFileInfo>
#include <cstdlib>

namespace {

// %1 names the relaunch program and says why it did not start.
const QString relaunchFailedFormat
    = QStringLiteral("Could not relaunch the program, so it goes on starting as it is: %1");
// %1 the relaunch program's name.
const QString relaunchNotFoundFormat
    = QStringLiteral("%1 was found neither beside the program nor on PATH");

// Qt's detached start on Windows does not say why it failed; a program that
// was not found is the likely reason, so it is named on every system.
Error startRelaunchProgram(const ExternalPrograms& programs, const QString& executablePath)
{
    const QString program = locateProgram(programs.RelaunchProgram);
    if (!QFileInfo(program).isAbsolute())
        return Error::of(relaunchNotFoundFormat.arg(programs.RelaunchProgram));
    return startProgramDetached(program,
        { programs.RelaunchSwitch, relaunchCommandLine(programs, executablePath) },
        ProgramWindow::Hidden, ChildLifetime::OutlivesProgram);
}

} // namespace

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
    const Error started = startRelaunchProgram(programs, own.Path);
    // Without a relaunched program nothing would take over, and the user
    // would be left with no window and no word; this process carries on,
    // and its scans report their own failures.
    if (started) {
        logLine(relaunchFailedFormat.arg(started.Message));
        return;
    }
    // Nothing has been built yet that would need saving; the relaunched
    // program takes over from here.
    std::_Exit(0);
}
