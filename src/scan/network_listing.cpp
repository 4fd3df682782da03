#include "scan/network_listing.h"

#include "core/level_scale.h"
#include "core/text_rules.h"
#include "scan/listing_vocabulary.h"

#include <QSet>

namespace {

// Joins name and access point in the duplicate key. A line feed cannot occur
// inside a trimmed line, so two different pairs never share a key.
constexpr QChar keySeparator = QLatin1Char('\n');

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Whether the lower-cased line contains word (itself lower-case ASCII).
// ASCII lines are searched without building the lower-cased copy; any other
// line is lower-cased first, since some non-ASCII letters lower-case to ASCII.
bool lowerContains(QStringView line, QLatin1String word)
{
    if (isAscii(line))
        return line.contains(word, Qt::CaseInsensitive);
    return toLowerSimple(line).contains(word);
}

QStringView valueAfterSeparator(QStringView t, bool* found)
{
    const qsizetype at = t.indexOf(QLatin1Char(listing::valueSeparator));
    *found = at >= 0;
    return *found ? trimmedView(t.mid(at + 1)) : QStringView();
}

struct ParserState {
    QString network;
    QString accessPoint;
    qint32 level = 0;
    qint32 channel = 0;
    bool pending = false;
    QVector<Network> result;
    QSet<QString> keys;

    void emitRecord(qint32 emitChannel)
    {
        QString key;
        key.reserve(network.size() + 1 + accessPoint.size());
        key.append(network).append(keySeparator).append(accessPoint);
        if (keys.contains(key))
            return;
        keys.insert(key);
        Network record;
        record.Ssid = network;
        record.Bssid = accessPoint;
        record.Level = level;
        record.Channel = emitChannel;
        result.append(record);
    }
};

bool signalLevel(QStringView t, qint32* level)
{
    for (QStringView field : splitFields(t)) {
        if (!field.endsWith(QLatin1Char(listing::percentMark)))
            continue;
        qint32 percentage = 0;
        if (parseInt32(field.chopped(1), &percentage)) {
            *level = percentToLevel(percentage);
            return true;
        }
    }
    return false;
}

bool channelNumber(QStringView t, qint32* channel)
{
    const QVector<QStringView> fields = splitFields(t);
    for (qsizetype i = fields.size() - 1; i >= 0; --i)
        if (parseInt32(fields[i], channel))
            return true;
    return false;
}

void parseLine(ParserState& s, QStringView t)
{
    bool found = false;
    if (t.startsWith(QLatin1String(listing::networkPrefix))) {
        if (s.pending)
            s.emitRecord(s.channel);
        const QStringView value = valueAfterSeparator(t, &found);
        if (found)
            s.network = value.toString();
        s.accessPoint.clear();
        s.channel = 0;
        s.pending = false;
        return;
    }
    if (t.startsWith(QLatin1String(listing::accessPointPrefix))) {
        if (s.pending)
            s.emitRecord(s.channel);
        const QStringView value = valueAfterSeparator(t, &found);
        if (found)
            s.accessPoint = value.toString();
        s.level = 0;
        s.channel = 0;
        s.pending = false;
        return;
    }
    if (t.contains(QLatin1Char(listing::percentMark))
        || lowerContains(t, QLatin1String(listing::signalWord))) {
        if (signalLevel(t, &s.level))
            s.pending = true;
        return;
    }
    if (lowerContains(t, QLatin1String(listing::longChannelWord))
        || lowerContains(t, QLatin1String(listing::shortChannelWord))) {
        qint32 channel = s.channel;
        channelNumber(t, &channel);
        s.channel = channel;
        if (s.pending) {
            s.emitRecord(channel);
            s.pending = false;
        }
    }
}

} // namespace

QVector<Network> parseNetworks(const QByteArray& output)
{
    const QString text = QString::fromUtf8(output);
    const QStringView all(text);
    ParserState state;
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        const QStringView t = trimmedView(all.mid(start, end - start));
        if (!t.isEmpty())
            parseLine(state, t);
        start = end + 1;
    }
    if (state.pending)
        state.emitRecord(state.channel);
    return state.result;
}
