#include "scan/network_listing.h"

#include "core/level_scale.h"
#include "core/text_rules.h"
#include "scan/listing_vocabulary.h"

#include <QHash>
#include <string_view>
#include <vector>

namespace {

// Joins name and access point in the duplicate key. A line feed cannot occur
// inside a trimmed line, so two different pairs never share a key.
constexpr QChar keySeparator = QLatin1Char('\n');

constexpr std::string_view signalWord = listing::signalWord;
constexpr std::string_view longChannelWord = listing::longChannelWord;
constexpr std::string_view shortChannelWord = listing::shortChannelWord;

// Which of the three words the lower-cased line contains. Listing lines are
// nearly always ASCII, where lower-casing is A-Z to a-z, so one pass over the
// line compares letters with bit 5 set and needs no copy. A line with other
// characters that the pass did not match goes through the full simple case
// mapping as well, since some non-ASCII letters lower-case to ASCII ones.
struct LineWords {
    bool percentMark = false;
    bool signal = false;
    bool channel = false;
};

// Whether word (lower-case ASCII letters) starts at t[at], ignoring ASCII case.
bool wordAt(QStringView t, qsizetype at, std::string_view word)
{
    if (t.size() - at < static_cast<qsizetype>(word.size()))
        return false;
    for (size_t k = 1; k < word.size(); ++k)
        if ((t[at + static_cast<qsizetype>(k)].unicode() | 0x20) != word[k])
            return false;
    return true;
}

LineWords findWords(QStringView t)
{
    LineWords words;
    bool shortChannel = false;
    bool ascii = true;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = t[i].unicode();
        if (u == listing::percentMark)
            words.percentMark = true;
        if (u >= 0x80) {
            ascii = false;
            continue;
        }
        const char16_t c = u | 0x20;
        if (c == signalWord[0] && !words.signal)
            words.signal = wordAt(t, i, signalWord);
        else if (c == longChannelWord[0] && !words.channel)
            words.channel = wordAt(t, i, longChannelWord);
        else if (c == shortChannelWord[0] && !shortChannel)
            shortChannel = wordAt(t, i, shortChannelWord);
    }
    words.channel = words.channel || shortChannel;
    if (!ascii && !(words.signal && words.channel)) {
        const QString lower = toLowerSimple(t);
        const auto has = [&lower](std::string_view word) {
            return lower.contains(QLatin1String(word.data(), static_cast<int>(word.size())));
        };
        words.signal = words.signal || has(signalWord);
        words.channel = words.channel || has(longChannelWord) || has(shortChannelWord);
    }
    return words;
}

// Byte-for-byte prefix test of an ASCII prefix.
bool startsWith(QStringView t, std::string_view prefix)
{
    if (t.size() < static_cast<qsizetype>(prefix.size()))
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (t[static_cast<qsizetype>(i)].unicode() != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

QStringView valueAfterSeparator(QStringView t, bool* found)
{
    const qsizetype at = t.indexOf(QLatin1Char(listing::valueSeparator));
    *found = at >= 0;
    return *found ? trimmedView(t.mid(at + 1)) : QStringView();
}

// The set of emitted keys. A key is name, separator and access point joined;
// neither part contains the separator, so two keys are equal exactly when
// both parts are, and the set compares the parts of the emitted records
// instead of keeping joined texts: an open-addressed table of record
// positions, without an allocation per key.
class EmittedKeys {
public:
    // Whether the key of (name, accessPoint) is new; if so, it is added as
    // the key of record number index.
    bool insert(
        const QVector<Network>& records, const QString& name, const QString& accessPoint, int index)
    {
        if ((count_ + 1) * 2 > static_cast<int>(slots_.size()))
            grow();
        const uint hash = keyHash(name, accessPoint);
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.record < 0) {
                slot = { hash, index };
                ++count_;
                return true;
            }
            const Network& n = records[slot.record];
            if (slot.hash == hash && n.Ssid == name && n.Bssid == accessPoint)
                return false;
        }
    }

private:
    struct Slot {
        uint hash = 0;
        int record = -1;
    };

    static uint keyHash(const QString& name, const QString& accessPoint)
    {
        return qHash(accessPoint, qHash(keySeparator, qHash(name)));
    }

    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot());
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.record < 0)
                continue;
            size_t i = slot.hash & mask_;
            while (slots_[i].record >= 0)
                i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int count_ = 0;
};

struct ParserState {
    QString network;
    QString accessPoint;
    qint32 level = 0;
    qint32 channel = 0;
    bool pending = false;
    QVector<Network> result;
    EmittedKeys keys;

    void emitRecord(qint32 emitChannel)
    {
        if (!keys.insert(result, network, accessPoint, result.size()))
            return;
        Network record;
        record.Ssid = network;
        record.Bssid = accessPoint;
        record.Level = level;
        record.Channel = emitChannel;
        result.append(record);
    }
};

// The fields of t (runs of non-white-space), first to last, until visit
// returns true.
template <class Visit> bool anyFieldForward(QStringView t, Visit visit)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && t[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < n && !t[i].isSpace())
            ++i;
        if (i > start && visit(t.mid(start, i - start)))
            return true;
    }
    return false;
}

// The same, last to first.
template <class Visit> bool anyFieldBackward(QStringView t, Visit visit)
{
    qsizetype i = t.size();
    while (i > 0) {
        while (i > 0 && t[i - 1].isSpace())
            --i;
        const qsizetype end = i;
        while (i > 0 && !t[i - 1].isSpace())
            --i;
        if (end > i && visit(t.mid(i, end - i)))
            return true;
    }
    return false;
}

bool signalLevel(QStringView t, qint32* level)
{
    return anyFieldForward(t, [level](QStringView field) {
        if (!field.endsWith(QLatin1Char(listing::percentMark)))
            return false;
        qint32 percentage = 0;
        if (!parseInt32(field.chopped(1), &percentage))
            return false;
        *level = percentToLevel(percentage);
        return true;
    });
}

bool channelNumber(QStringView t, qint32* channel)
{
    return anyFieldBackward(t, [channel](QStringView field) { return parseInt32(field, channel); });
}

void parseLine(ParserState& s, QStringView t)
{
    bool found = false;
    if (startsWith(t, listing::networkPrefix)) {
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
    if (startsWith(t, listing::accessPointPrefix)) {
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
    const LineWords words = findWords(t);
    if (words.percentMark || words.signal) {
        if (signalLevel(t, &s.level))
            s.pending = true;
        return;
    }
    if (words.channel) {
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
    const QString text = textFromBytes(output);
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
