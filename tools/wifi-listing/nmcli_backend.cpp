/*
 * Runs nmcli and turns its colon-separated terse output into access point and device records. The
 * listing functions go through runNmcli for the process, terseLines for the lines and
 * splitTerseLine for the fields, then pick fields by enum position. A failed run comes back as an
 * Error text with an empty list, while a line of the wrong shape is skipped. No results are kept
 * between calls, but each run changes this process's locale variables.
 */
#include "nmcli_backend.h"

#include "core/text_rules.h"
#include "platform/process_runner.h"

#include <QStandardPaths>

namespace {

const QString nmcli = QStringLiteral("nmcli");
// A listing may take two runs (the device check, then the list); both stay
// inside the program's own bound on a listing run, so that the stand-in
// reports a hung nmcli itself before the program gives up on the stand-in.
constexpr int nmcliTimeoutMs = 6000;

const QString wifiType = QStringLiteral("wifi");
const QString deviceDescription = QStringLiteral("Wi-Fi device managed by NetworkManager");
// Both places are filled by one two-argument arg call, so a percent sign with a digit inside
// nmcli's message is not taken for a place marker.
const QString failedFormat = QStringLiteral("NetworkManager could not list %1: %2");

// The order must match accessPointFields below, because values index the split line; a field added
// to one must be added to the other. The last entry is the number of fields, 7, not a field.
enum AccessPointField {
    SsidField,
    BssidField,
    ModeField,
    ChanField,
    FreqField,
    SignalField,
    SecurityField,
    accessPointFieldCount
};
const QString accessPointFields = QStringLiteral("SSID,BSSID,MODE,CHAN,FREQ,SIGNAL,SECURITY");

// Tied to the order of deviceFields in the same way; the last entry is 4.
enum DeviceField { DeviceNameField, TypeField, StateField, ConnectionField, deviceFieldCount };
const QString deviceFields = QStringLiteral("DEVICE,TYPE,STATE,CONNECTION");

// nmcli translates states and messages; the listing must stay in English,
// while names must keep their UTF-8 letters.
void useEnglishOutput()
{
    // LC_ALL overrides the other locale variables, and LANGUAGE goes too because gettext can
    // prefer it for messages. Both changes stay in this process after the run.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
}

ProcessRun runNmcli(const QStringList& arguments)
{
    useEnglishOutput();
    const QString program = QStandardPaths::findExecutable(nmcli);
    // In the stand-in's own group, which the program ends with the stand-in:
    // a group of nmcli's own would outlive a stand-in that was killed.
    return runProgram(
        program.isEmpty() ? nmcli : program, arguments, nmcliTimeoutMs, ProcessGroup::CallersGroup);
}

QStringList terseLines(const QByteArray& output)
{
    // Output ending in a newline leaves an empty last line here. Callers drop it, as it splits
    // into a single field.
    QStringList lines = textFromBytes(output).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

QString networkType(const QString& mode)
{
    if (mode == QLatin1String("Infra"))
        return QStringLiteral("Infrastructure");
    if (mode == QLatin1String("Ad-Hoc"))
        return QStringLiteral("Adhoc");
    return mode;
}

bool isOpen(const QString& security)
{
    return security.isEmpty() || security == QLatin1String("--");
}

QString authentication(const QString& security)
{
    // The order of the tests decides mixed networks: "WPA2 WPA3" gives WPA3-Personal, and "WPA2
    // 802.1X" gives WPA2-Enterprise. Plain WPA must come after WPA2 and WPA3, since it is
    // contained in both.
    if (isOpen(security))
        return QStringLiteral("Open");
    if (security.contains(QLatin1String("802.1X")))
        return QStringLiteral("WPA2-Enterprise");
    if (security.contains(QLatin1String("WPA3")) || security.contains(QLatin1String("SAE")))
        return QStringLiteral("WPA3-Personal");
    if (security.contains(QLatin1String("WPA2")))
        return QStringLiteral("WPA2-Personal");
    if (security.contains(QLatin1String("WPA")))
        return QStringLiteral("WPA-Personal");
    if (security.contains(QLatin1String("WEP")))
        return QStringLiteral("WEP");
    return security;
}

QString encryption(const QString& security)
{
    if (isOpen(security))
        return QStringLiteral("None");
    if (security.contains(QLatin1String("WEP")))
        return QStringLiteral("WEP");
    return QStringLiteral("CCMP");
}

// "2437 MHz" or "2437".
int leadingNumber(const QString& text)
{
    // Text without a leading number gives 0, which AccessPoint takes as an unknown frequency.
    return text.section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace

QStringList splitTerseLine(const QString& line)
{
    QStringList fields;
    QString field;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // The character after a backslash is taken literally, so "Cafe\:1:6" becomes "Cafe:1" and
        // "6". A lone backslash at the end of the line is kept.
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            field.append(line[++i]);
        } else if (c == QLatin1Char(':')) {
            fields.append(field);
            field.clear();
        } else {
            field.append(c);
        }
    }
    // The last field has no colon after it, so it is added here; an empty line therefore gives one
    // empty field.
    fields.append(field);
    return fields;
}

bool nmcliUsable()
{
    if (QStandardPaths::findExecutable(nmcli).isEmpty())
        return false;
    const ProcessRun run = runNmcli({ QStringLiteral("-t"), QStringLiteral("-f"),
        QStringLiteral("TYPE"), QStringLiteral("device") });
    // Compares whole lines, so a type such as "wifi-p2p" does not count.
    return !run.Err && terseLines(run.Output).contains(wifiType);
}

AccessPointsResult nmcliAccessPoints(const QString& interfaceName)
{
    // With "--rescan no" nmcli lists what NetworkManager already knows instead of waiting for a
    // scan; nmcliRescan asks for one separately.
    QStringList arguments { QStringLiteral("-t"), QStringLiteral("-f"), accessPointFields,
        QStringLiteral("device"), QStringLiteral("wifi"), QStringLiteral("list"),
        QStringLiteral("--rescan"), QStringLiteral("no") };
    if (!interfaceName.isEmpty())
        arguments << QStringLiteral("ifname") << interfaceName;
    const ProcessRun run = runNmcli(arguments);
    if (run.Err)
        return { {}, failedFormat.arg(QStringLiteral("the networks"), run.Err.Message) };

    AccessPointsResult result;
    for (const QString& line : terseLines(run.Output)) {
        const QStringList f = splitTerseLine(line);
        if (f.size() != accessPointFieldCount)
            continue;
        AccessPoint ap;
        ap.Ssid = f[SsidField];
        ap.Bssid = f[BssidField];
        ap.NetworkType = networkType(f[ModeField]);
        ap.Authentication = authentication(f[SecurityField]);
        ap.Encryption = encryption(f[SecurityField]);
        ap.Channel = f[ChanField].toInt();
        ap.FrequencyMhz = leadingNumber(f[FreqField]);
        ap.SignalPercent = f[SignalField].toInt();
        result.AccessPoints.append(ap);
    }
    return result;
}

DevicesResult nmcliDevices()
{
    const ProcessRun run = runNmcli({ QStringLiteral("-t"), QStringLiteral("-f"), deviceFields,
        QStringLiteral("device"), QStringLiteral("status") });
    if (run.Err)
        return { {}, failedFormat.arg(QStringLiteral("the interfaces"), run.Err.Message) };

    DevicesResult result;
    for (const QString& line : terseLines(run.Output)) {
        const QStringList f = splitTerseLine(line);
        if (f.size() != deviceFieldCount || f[TypeField] != wifiType
            || f[DeviceNameField].isEmpty())
            continue;
        const QString connection
            = f[ConnectionField] == QLatin1String("--") ? QString() : f[ConnectionField];
        // Filled by position, in the order of Device's members: "wlan0:wifi:connected:Home" gives
        // the name wlan0, the state connected and the profile Home.
        result.Devices.append({ f[DeviceNameField], deviceDescription, f[StateField], connection });
    }
    return result;
}

void nmcliRescan()
{
    // Checked first because runNmcli would otherwise try the bare name.
    if (QStandardPaths::findExecutable(nmcli).isEmpty())
        return;
    runNmcli({ QStringLiteral("device"), QStringLiteral("wifi"), QStringLiteral("rescan") });
}
