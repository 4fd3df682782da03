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
static_assert(signalWord.size() >= 3 && longChannelWord.size() >= 3 && shortChannelWord.size() >= 3,
    "lineHints looks for the first three letters of each word");

// What a line that is neither a network nor an access-point line is. A
// signal line is never examined as a channel line, so once a line is known
// to be a signal line the rest of it does not matter.
enum class LineKind { signal, channel, other };

// What one cheap pass over a line found. The words are looked for by their
// first three letters in either ASCII case, so a hint is only a hint; the
// percentage mark and a character outside ASCII are certain.
struct LineHints {
    bool percentMark = false;
    bool signalStart = false;
    bool channelStart = false;
    bool nonAscii = false;
};

// Most lines hold none of the words, so this pass decides most lines alone.
// It has no branches in its loop, so the compiler can turn it into vector
// instructions; 16-bit accumulators rather than bools keep it so.
LineHints lineHints(QStringView t)
{
    const auto starts = [](quint16 a, quint16 b, quint16 c, std::string_view word) -> quint16 {
        return (a == word[0]) & (b == word[1]) & (c == word[2]);
    };
    const char16_t* u = reinterpret_cast<const char16_t*>(t.utf16());
    const qsizetype n = t.size();
    quint16 bits = 0;
    quint16 percentMark = 0;
    quint16 signalStart = 0;
    quint16 channelStart = 0;
    qsizetype i = 0;
    for (; i + 2 < n; ++i) {
        bits |= u[i];
        percentMark |= u[i] == listing::percentMark;
        const quint16 a = u[i] | 0x20;
        const quint16 b = u[i + 1] | 0x20;
        const quint16 c = u[i + 2] | 0x20;
        signalStart |= starts(a, b, c, signalWord);
        channelStart |= starts(a, b, c, longChannelWord) | starts(a, b, c, shortChannelWord);
    }
    for (; i < n; ++i) {
        bits |= u[i];
        percentMark |= u[i] == listing::percentMark;
    }
    return { percentMark != 0, signalStart != 0, channelStart != 0, bits >= 0x80 };
}

// Whether t holds word (lower-case ASCII letters) with its letters in either
// ASCII case: in ASCII text that is what lower-casing the line and searching
// it finds.
bool containsAsciiWord(QStringView t, std::string_view word)
{
    const qsizetype last = t.size() - static_cast<qsizetype>(word.size());
    for (qsizetype at = 0; at <= last; ++at) {
        size_t k = 0;
        while (k < word.size() && (t[at + static_cast<qsizetype>(k)].unicode() | 0x20) == word[k])
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

// The rules as they read, for the rare line with characters outside ASCII:
// some of them lower-case to ASCII letters (the Kelvin sign to k).
LineKind classifyByLowerCase(QStringView t)
{
    const QString lower = toLowerSimple(t);
    const auto has = [&lower](std::string_view word) {
        return lower.contains(QLatin1String(word.data(), static_cast<int>(word.size())));
    };
    if (t.contains(QLatin1Char(listing::percentMark)) || has(signalWord))
        return LineKind::signal;
    if (has(longChannelWord) || has(shortChannelWord))
        return LineKind::channel;
    return LineKind::other;
}

LineKind classifyLine(QStringView t)
{
    const LineHints hints = lineHints(t);
    if (hints.percentMark)
        return LineKind::signal;
    if (hints.nonAscii)
        return classifyByLowerCase(t);
    if (hints.signalStart && containsAsciiWord(t, signalWord))
        return LineKind::signal;
    if (hints.channelStart
        && (containsAsciiWord(t, longChannelWord) || containsAsciiWord(t, shortChannelWord)))
        return LineKind::channel;
    return LineKind::other;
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
    bool insert(const std::vector<Network>& records, const QString& name,
        const QString& accessPoint, int index)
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
    // Grown as a std::vector, which moves its records when it grows where a
    // QVector of them would copy each one.
    std::vector<Network> result;
    EmittedKeys keys;

    void emitRecord(qint32 emitChannel)
    {
        if (!keys.insert(result, network, accessPoint, static_cast<int>(result.size())))
            return;
        Network& record = result.emplace_back();
        record.Ssid = network;
        record.Bssid = accessPoint;
        record.Level = level;
        record.Channel = emitChannel;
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
    const LineKind kind = classifyLine(t);
    if (kind == LineKind::signal) {
        if (signalLevel(t, &s.level))
            s.pending = true;
        return;
    }
    if (kind == LineKind::channel) {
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
    QVector<Network> records;
    records.reserve(static_cast<int>(state.result.size()));
    for (Network& record : state.result)
        records.append(std::move(record));
    return records;
}
