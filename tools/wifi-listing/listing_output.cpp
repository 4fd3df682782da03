/*
 * Turns access point and device records into the text the program's parsers read.
 * formatNetworkListing works in two passes: the first groups the records by network name, the
 * second prints a heading for each name and an accessPointBlock for each of its records.
 * formatInterfaceListing prints a block per device. Both rely on line() for the column layout,
 * build one QString and convert it to UTF-8 at the end, and keep no state between calls.
 */
#include "listing_output.h"

#include "scan/listing_vocabulary.h"

#include <QMap>

namespace {

// Labels are padded to one column, as the Windows tool does.
constexpr int networkLabelWidth = 24;
// Counted from the end of the indent: 9 + 19 here and 4 + 24 for networks both put the separator
// after column 28.
constexpr int accessPointLabelWidth = 19;
constexpr int interfaceLabelWidth = 23;

const QString networkIndent = QStringLiteral("    ");
const QString accessPointIndent = QStringLiteral("         ");

// Rates follow from the band alone; AccessPoint carries no field for them.
const QString basicRates24 = QStringLiteral("1 2 5.5 11");
const QString otherRates24 = QStringLiteral("6 9 12 18 24 36 48 54");
const QString basicRates5 = QStringLiteral("6 12 24");
const QString otherRates5 = QStringLiteral("9 18 36 48 54");

// A name comes from whoever runs an access point; a control character in it
// would start a line of its own and could pass for a record.
QString printable(const QString& text)
{
    // Characters are swapped one for one, so a newline inside a name becomes U+FFFD and the name
    // stays on its line.
    QString out = text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control)
            c = QChar(QChar::ReplacementCharacter);
    return out;
}

// The listing's own words, as its labels print them.
QString capitalised(const char* word)
{
    QString text = QString::fromLatin1(word);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Padding never cuts: a label longer than width pushes the separator to the right. "Signal" with
// width 19 gets 13 spaces before it.
QString line(const QString& indent, const QString& label, int width, const QString& value,
    char separator = listing::valueSeparator)
{
    return indent + label.leftJustified(width) + QLatin1Char(separator) + QLatin1Char(' ') + value
        + QLatin1Char('\n');
}

QString interfaceLine(const char* key, const QString& value)
{
    return line(networkIndent, capitalised(key), interfaceLabelWidth, printable(value),
        listing::keySeparator);
}

bool isBand24(const AccessPoint& ap)
{
    // A known frequency outranks the channel, because 6 GHz reuses low channel numbers: channel 5
    // at 5975 MHz must not count as 2.4 GHz.
    if (ap.FrequencyMhz > 0)
        return ap.FrequencyMhz < 3000;
    return ap.Channel > 0 && ap.Channel <= 14;
}

QString bandText(const AccessPoint& ap)
{
    if (isBand24(ap))
        return QStringLiteral("2.4 GHz");
    if (ap.FrequencyMhz >= 5925)
        return QStringLiteral("6 GHz");
    return QStringLiteral("5 GHz");
}

QString accessPointBlock(int number, const AccessPoint& ap)
{
    const QString bssidLabel
        = QLatin1String(listing::accessPointPrefix) + QLatin1Char(' ') + QString::number(number);
    QString out = line(networkIndent, bssidLabel, networkLabelWidth, printable(ap.Bssid));
    out += line(accessPointIndent, capitalised(listing::signalWord), accessPointLabelWidth,
        QString::number(ap.SignalPercent) + QLatin1Char(listing::percentMark));
    // The nmcli backend leaves this field empty, and then the whole line is left out.
    if (!ap.RadioType.isEmpty())
        out += line(
            accessPointIndent, QStringLiteral("Radio type"), accessPointLabelWidth, ap.RadioType);
    out += line(accessPointIndent, QStringLiteral("Band"), accessPointLabelWidth, bandText(ap));
    out += line(accessPointIndent, capitalised(listing::longChannelWord), accessPointLabelWidth,
        QString::number(ap.Channel));
    const bool band24 = isBand24(ap);
    out += line(accessPointIndent, QStringLiteral("Basic rates (Mbps)"), accessPointLabelWidth,
        band24 ? basicRates24 : basicRates5);
    out += line(accessPointIndent, QStringLiteral("Other rates (Mbps)"), accessPointLabelWidth,
        band24 ? otherRates24 : otherRates5);
    return out;
}

} // namespace

QByteArray formatNetworkListing(const QVector<AccessPoint>& accessPoints)
{
    // QMap sorts its keys, so order of first appearance is kept separately: B, A, B gives order B,
    // A with two records under B.
    QVector<QString> order;
    QMap<QString, QVector<const AccessPoint*>> bySsid;
    for (const AccessPoint& ap : accessPoints) {
        if (!bySsid.contains(ap.Ssid))
            order.append(ap.Ssid);
        // Points into the caller's vector, which stays unchanged for the whole call. Hidden
        // networks share the empty key and so form one group.
        bySsid[ap.Ssid].append(&ap);
    }

    QString out
        = QStringLiteral("\nThere are %1 networks currently visible.\n\n").arg(order.size());
    int number = 0;
    for (const QString& ssid : order) {
        const QVector<const AccessPoint*>& aps = bySsid[ssid];
        // A name enters order together with its first record, so front() exists. That record
        // supplies the three network-level lines for the whole group.
        const AccessPoint& first = *aps.front();
        // The name is joined on rather than passed through arg(), so a name containing "%1" is
        // printed as it stands.
        out += QLatin1String(listing::networkPrefix) + QLatin1Char(' ') + QString::number(++number)
            + QLatin1Char(' ') + QLatin1Char(listing::valueSeparator) + QLatin1Char(' ')
            + printable(ssid) + QLatin1Char('\n');
        out += line(
            networkIndent, QStringLiteral("Network type"), networkLabelWidth, first.NetworkType);
        out += line(networkIndent, QStringLiteral("Authentication"), networkLabelWidth,
            first.Authentication);
        out += line(
            networkIndent, QStringLiteral("Encryption"), networkLabelWidth, first.Encryption);
        for (int i = 0; i < aps.size(); ++i)
            out += accessPointBlock(i + 1, *aps[i]);
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

QByteArray formatInterfaceListing(const QVector<Device>& devices)
{
    // Zero devices also take the plural form.
    QString out = devices.size() == 1
        ? QStringLiteral("\nThere is 1 interface on the system:\n\n")
        : QStringLiteral("\nThere are %1 interfaces on the system:\n\n").arg(devices.size());
    for (const Device& device : devices) {
        out += interfaceLine(listing::nameKey, device.Name);
        out += interfaceLine(listing::descriptionKey, device.Description);
        out += interfaceLine(listing::stateKey, device.State);
        if (!device.Profile.isEmpty())
            out += interfaceLine("profile", device.Profile);
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}
