// Stands in for Windows' WLAN command-line tool on Linux. It answers the same
// arguments with the same listing layout, reading NetworkManager or, where
// there is none, a simulated radio environment. It also serves the program as
// pre-scan program, start-up probe and relaunch program.

#include "listing_output.h"
#include "nmcli_backend.h"
#include "platform/process_runner.h"
#include "relaunch_command.h"
#include "scan/external_programs.h"
#include "simulated_radio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

namespace {

const char* const backendVariable = "WIFI_LISTING_BACKEND";
const QString autoBackend = QStringLiteral("auto");
// Compared with a trimmed, lower-cased value, so these names have to stay in lower case.
const QString nmcliBackend = QStringLiteral("nmcli");
const QString simulationBackend = QStringLiteral("simulation");

// Kept apart from 1, which reports a listing or a start that failed.
constexpr int usageStatus = 2;

const char usage[]
    = "usage: wifi-listing wlan show networks mode=bssid [interface=NAME]\n"
      "       wifi-listing wlan show interfaces\n"
      "       wifi-listing rescan | probe | relaunch COMMAND\n"
      "WIFI_LISTING_BACKEND=auto|nmcli|simulation chooses where the listings come from.\n";

enum class Backend { NetworkManager, Simulation, Unknown };

void write(FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void writeLine(FILE* stream, const QString& text)
{
    write(stream, (text + QLatin1Char('\n')).toUtf8());
}

// Unset and blank both mean auto; " NMCLI " is read as "nmcli".
QString requestedBackend()
{
    const QString value = qEnvironmentVariable(backendVariable).trimmed().toLower();
    return value.isEmpty() ? autoBackend : value;
}

// Only auto tests whether nmcli is usable and may fall back to the simulation. An explicit nmcli
// is taken at its word, so a failure there shows up later as a listing error. Messages go to
// standard error to keep them out of the listing on standard output.
Backend chooseBackend()
{
    const QString requested = requestedBackend();
    if (requested == nmcliBackend)
        return Backend::NetworkManager;
    if (requested == simulationBackend)
        return Backend::Simulation;
    if (requested != autoBackend) {
        // The two-argument arg() fills both places in one pass, so a "%2" typed into the variable
        // is not expanded.
        writeLine(stderr,
            QStringLiteral("wifi-listing: unknown backend \"%1\" in %2")
                .arg(requested, QString::fromLatin1(backendVariable)));
        return Backend::Unknown;
    }
    if (nmcliUsable())
        return Backend::NetworkManager;
    writeLine(stderr,
        QStringLiteral("wifi-listing: no Wi-Fi device through NetworkManager (nmcli); "
                       "listing the simulated radio environment"));
    return Backend::Simulation;
}

bool sameNames(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Returns 0 after a listing, 1 when the backend or the interface name fails, and usageStatus for
// an unknown backend. An empty interfaceName asks for every interface.
int listNetworks(const QString& interfaceName)
{
    const Backend backend = chooseBackend();
    if (backend == Backend::Unknown)
        return usageStatus;
    if (backend == Backend::NetworkManager) {
        const AccessPointsResult result = nmcliAccessPoints(interfaceName);
        if (!result.Error.isEmpty()) {
            // On standard output, as the Windows tool reports its errors.
            writeLine(stdout, result.Error);
            return 1;
        }
        write(stdout, formatNetworkListing(result.AccessPoints));
        return 0;
    }
    // The simulation has a single interface, so a given name either matches it, ignoring case, or
    // is an error. With NetworkManager the name is handed to nmcli instead.
    if (!interfaceName.isEmpty() && !sameNames(interfaceName, simulatedInterfaceName)) {
        writeLine(stdout,
            QStringLiteral("There is no wireless interface named \"%1\".").arg(interfaceName));
        return 1;
    }
    write(stdout, formatNetworkListing(simulatedAccessPoints(QDateTime::currentDateTime())));
    return 0;
}

int listInterfaces()
{
    const Backend backend = chooseBackend();
    if (backend == Backend::Unknown)
        return usageStatus;
    if (backend == Backend::NetworkManager) {
        const DevicesResult result = nmcliDevices();
        if (!result.Error.isEmpty()) {
            writeLine(stdout, result.Error);
            return 1;
        }
        write(stdout, formatInterfaceListing(result.Devices));
        return 0;
    }
    write(stdout, formatInterfaceListing(simulatedDevices()));
    return 0;
}

// Best effort and quiet: the program never looks at how this went.
int rescan()
{
    // Reads the setting directly, since chooseBackend could run the device check and print the
    // fallback message. Under auto this may be reached without nmcli installed; nmcliRescan then
    // returns at once.
    if (requestedBackend() != simulationBackend)
        nmcliRescan();
    return 0;
}

// The simulation is ready as soon as it is chosen. NetworkManager has to complete a real listing,
// but an empty list still passes, because only Error is looked at.
int probe()
{
    switch (chooseBackend()) {
    case Backend::Simulation:
        return 0;
    case Backend::NetworkManager:
        return nmcliAccessPoints(QString()).Error.isEmpty() ? 0 : 1;
    case Backend::Unknown:
        break;
    }
    return usageStatus;
}

int relaunch(const QString& commandLine)
{
    QStringList words;
    if (!parseRelaunchCommand(commandLine, &words)) {
        writeLine(stderr, QStringLiteral("wifi-listing: cannot read the relaunch command line"));
        return usageStatus;
    }
    // The parser accepts only a list with a non-empty first word, so front() is a program name and
    // mid(1) may be empty. The child has to outlive this process, which returns right after the
    // start.
    const Error err = startProgramDetached(
        words.front(), words.mid(1), ProgramWindow::Shown, ChildLifetime::OutlivesProgram);
    if (err) {
        writeLine(stderr, QStringLiteral("wifi-listing: ") + err.Message);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    const ExternalPrograms& programs = linuxPrograms();

    // With too few arguments mid() returns a shorter list, which cannot equal the expected one, so
    // no separate length check is needed before comparing.
    const int networkArgs = programs.NetworkArguments.size();
    if (args.mid(0, networkArgs) == programs.NetworkArguments) {
        if (args.size() == networkArgs)
            return listNetworks(QString());
        // One extra argument is accepted, and only with the interface prefix. A prefix with
        // nothing after it leaves an empty name, which lists every interface. Anything else goes
        // on to the tests below.
        if (args.size() == networkArgs + 1 && args.back().startsWith(programs.InterfacePrefix))
            return listNetworks(args.back().mid(programs.InterfacePrefix.size()));
    }
    if (args == programs.InterfaceArguments)
        return listInterfaces();
    if (args == programs.PreScanArguments)
        return rescan();
    if (args == programs.ProbeArguments)
        return probe();
    // The whole command line has to arrive as one argument; relaunch() does the splitting into
    // words.
    if (args.size() == 2 && args.front() == programs.RelaunchSwitch)
        return relaunch(args.back());
    write(stderr, QByteArray(usage));
    return usageStatus;
}
