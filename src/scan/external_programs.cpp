#include "scan/external_programs.h"

#include "core/never_destroyed.h"
#include "platform/executable_path.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr int listingTimeoutMs = 15000;

// PowerShell reads a single-quoted string literally; inside it every kind of
// single quote it knows, the typographic ones included, is written twice.
QString quoteForPowerShell(const QString& text)
{
    static const QString& singleQuotes
        = neverDestroyed(QStringLiteral("'\u2018\u2019\u201A\u201B"));
    QString quoted = QStringLiteral("'");
    for (QChar c : text) {
        quoted.append(c);
        if (singleQuotes.contains(c))
            quoted.append(c);
    }
    quoted.append(QLatin1Char('\''));
    return quoted;
}

// The stand-in's relaunch reads single-quoted words with a quote written twice.
QString quoteForStandIn(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

// Both tables are built once and never destroyed: scan tasks read them, also
// while the exit handlers run.

const ExternalPrograms& windowsPrograms()
{
    static const ExternalPrograms& programs = neverDestroyed(ExternalPrograms {
        QStringLiteral("netsh"),
        { QStringLiteral("wlan"), QStringLiteral("show"), QStringLiteral("networks"),
            QStringLiteral("mode=bssid") },
        QStringLiteral("interface="),
        { QStringLiteral("wlan"), QStringLiteral("show"), QStringLiteral("interfaces") },
        listingTimeoutMs,
        // Opening the list of available networks makes Windows scan afresh.
        QStringLiteral("explorer.exe"),
        { QStringLiteral("ms-availablenetworks:") },
        // Lists the file-system filters, which only an administrator may do.
        QStringLiteral("fltmc"),
        { QStringLiteral("filters") },
        QStringLiteral("powershell.exe"),
        QStringLiteral("-Command"),
        QStringLiteral("Start-Process -FilePath %1 -ArgumentList %2 -Verb RunAs"),
        skipProbeMarker,
        quoteForPowerShell,
    });
    return programs;
}

const ExternalPrograms& linuxPrograms()
{
    const QString standIn = QStringLiteral("wifi-listing");
    static const ExternalPrograms& programs = neverDestroyed(ExternalPrograms {
        standIn,
        { QStringLiteral("wlan"), QStringLiteral("show"), QStringLiteral("networks"),
            QStringLiteral("mode=bssid") },
        QStringLiteral("interface="),
        { QStringLiteral("wlan"), QStringLiteral("show"), QStringLiteral("interfaces") },
        listingTimeoutMs,
        standIn,
        { QStringLiteral("rescan") },
        standIn,
        { QStringLiteral("probe") },
        standIn,
        QStringLiteral("relaunch"),
        QStringLiteral("%1 %2"),
        skipProbeMarker,
        quoteForStandIn,
    });
    return programs;
}

const ExternalPrograms& externalPrograms()
{
#ifdef Q_OS_WIN
    return windowsPrograms();
#else
    return linuxPrograms();
#endif
}

QString relaunchCommandLine(const ExternalPrograms& programs, const QString& executablePath)
{
    return programs.RelaunchFormat.arg(programs.QuoteForRelaunch(executablePath),
        programs.QuoteForRelaunch(programs.RelaunchText));
}

QString locateProgram(const QString& name, const QString& ownDirectory)
{
    if (!ownDirectory.isEmpty()) {
        const QString beside = QStandardPaths::findExecutable(name, { ownDirectory });
        if (!beside.isEmpty())
            return beside;
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? name : onPath;
}

QString locateProgram(const QString& name)
{
    // Scans locate their programs on threads of their own, and Qt fills its
    // cache of the executable path without a lock; a static is set once.
    static const QString& ownDirectory = neverDestroyed([] {
        const PathResult own = ownExecutablePath();
        return own.Err ? QString() : QFileInfo(own.Path).absolutePath();
    }());
    return locateProgram(name, ownDirectory);
}
