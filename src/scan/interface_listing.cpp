/*
 * Turns the text of an interface listing into names with display labels. parseInterfaces walks the
 * lines, storeLine collects the known keys in a pending record, and a blank line or the end of the
 * text flushes that record into the result.
 */
#include "scan/interface_listing.h"

#include "core/text_rules.h"
#include "scan/listing_vocabulary.h"

#include <QStringList>

namespace {

const QString labelFormat = QStringLiteral("%1 (%2)");
const QString detailSeparator = QStringLiteral(" \u2013 ");

void storeLine(PendingInterface& pending, QStringView t)
{
    // Splitting at the first separator lets a value hold colons itself; a key repeated within a
    // block overwrites the earlier value.
    const qsizetype at = t.indexOf(QLatin1Char(listing::keySeparator));
    if (at < 0)
        return;
    const QString key = toLowerSimple(trimmedView(t.left(at)));
    const QStringView value = trimmedView(t.mid(at + 1));
    if (key == QLatin1String(listing::nameKey))
        pending.Name = value.toString();
    else if (key == QLatin1String(listing::stateKey))
        pending.State = value.toString();
    else if (key == QLatin1String(listing::descriptionKey))
        pending.Description = value.toString();
}

} // namespace

void flushInterfaceRecord(PendingInterface& pending, QVector<WlanInterface>& result)
{
    if (pending.Name.isEmpty())
        return;
    QStringList details;
    if (!pending.Description.isEmpty()
        && pending.Description.compare(pending.Name, Qt::CaseInsensitive) != 0)
        details.append(pending.Description);
    if (!pending.State.isEmpty())
        details.append(toLowerSimple(pending.State));
    // Name "wlan0", description "Radio" and state "Connected" give "wlan0 (Radio – connected)"; a
    // description equal to the name is left out, giving "wlan0 (connected)".
    const QString label = details.isEmpty()
                              ? pending.Name
                              : labelFormat.arg(pending.Name, details.join(detailSeparator));
    result.append({pending.Name, label});
    pending = PendingInterface();
}

QVector<WlanInterface> parseInterfaces(const QByteArray& output)
{
    const QString text = textFromBytes(output);
    const QStringView all(text);
    PendingInterface pending;
    QVector<WlanInterface> result;
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        const QStringView t = trimmedView(all.mid(start, end - start));
        if (t.isEmpty())
            flushInterfaceRecord(pending, result);
        else
            storeLine(pending, t);
        start = end + 1;
    }
    // Closes a last block that no blank line follows; after a flushed block the pending name is
    // empty, so nothing is added twice.
    flushInterfaceRecord(pending, result);
    return result;
}
