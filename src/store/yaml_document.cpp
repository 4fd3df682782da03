#include "store/yaml_document.h"

#include "core/text_rules.h"
#include "core/texts.h"
#include "store/yaml_input.h"
#include "store/yaml_repair.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>
#include <yaml.h>

namespace {

const QString syntaxErrorFormat = QStringLiteral("line %1, column %2: %3");
// %1 what the parser was reading, %2 and %3 the line and column where it began.
const QString syntaxContextFormat = QStringLiteral(" (%1 at line %2, column %3)");
const QString tooDeepFormat = QStringLiteral("line %1, column %2: nested deeper than %3 levels");
const QString undefinedAnchorText = QStringLiteral("the referenced anchor is not defined");
const QString parserFailedText = QStringLiteral("the YAML parser ran out of memory");
// %1 the entry's name, %2 the bound.
const QString tooManyAliasEventsFormat
    = QStringLiteral("%1 repeats more than %2 values through aliases");

// How many bytes the parser may read again, in all, while constructs that
// the earlier reader took are mended one at a time.
constexpr qint64 maxMendedBytes = 8 * 1024 * 1024;
constexpr int maxMends = 256;

// Anchors by the order of their definitions, from 1; 0 is no anchor.
using AnchorId = quint32;

// Where in the text something is, counted from 0 as the parser counts.
struct Mark {
    size_t Line = 0;
    size_t Column = 0;
};

enum class Kind : quint8 { Null, Scalar, Alias, SequenceStart, MapStart, End, Unresolvable };

bool starts(Kind kind)
{
    return kind == Kind::SequenceStart || kind == Kind::MapStart;
}

struct Event {
    Kind What = Kind::Null;
    bool Quoted = false;
    std::string_view Text;
    AnchorId Alias = 0;
    // Unresolvable because aliases repeated too much already.
    bool OverAliasBudget = false;
};

// An event kept for the aliases that may name it later. A scalar's text is
// First and Second as offset and length in the kept text; an alias's
// anchor is First; a collection's start has the index of its end in Second.
struct Kept {
    Kind What;
    bool Quoted;
    quint32 First;
    quint32 Second;
};

// The kept events of one anchored node; complete once the node has ended.
struct AnchorRange {
    quint32 Begin = 0;
    quint32 End = 0;
    bool Complete = false;
};

// Reads the entries of a top-level mapping from parser events. Only the
// events inside anchored nodes are kept (an alias replays them), so the
// memory a decode takes follows the entries' values and the anchored parts
// of the document, never the number of nodes in it.
class MappingDecoder {
public:
    explicit MappingDecoder(const QVector<YamlEntry>& entries)
        : entries_(entries)
        , states_(entries.size())
    {
        for (const YamlEntry& entry : entries) {
            names_.push_back(entry.Name.toStdString());
            std::vector<std::string> keys;
            for (const QString& key : entry.RecordKeys)
                keys.push_back(key.toStdString());
            recordKeys_.push_back(std::move(keys));
        }
    }

    bool notMapping() const { return notMapping_; }

    // The document parsed: stores what decoded, reports what did not.
    void finish(QStringList& problems) const
    {
        for (int i = 0; i < entries_.size(); ++i) {
            const EntryState& state = states_[i];
            if (state.Failed)
                problems.append(state.OverAliasBudget
                        ? tooManyAliasEventsFormat.arg(
                            entries_[i].Name, formatInteger(maxYamlAliasEvents))
                        : entries_[i].ProblemFormat.arg(entries_[i].Name));
            else if (state.Decoded)
                entries_[i].Commit();
        }
    }

    void null(AnchorId anchor)
    {
        keepLeaf(Kind::Null, false, std::string_view(), 0, anchor);
        deliver(Event { Kind::Null, false, {}, 0, false });
    }

    void alias(AnchorId anchor)
    {
        keepLeaf(Kind::Alias, false, std::string_view(), anchor, 0);
        deliver(Event { Kind::Alias, false, {}, anchor, false });
    }

    void scalar(std::string_view value, bool quoted, AnchorId anchor)
    {
        keepLeaf(Kind::Scalar, quoted, value, 0, anchor);
        deliver(Event { Kind::Scalar, quoted, value, 0, false });
    }

    // False: the collection would be nested deeper than maxYamlDepth.
    bool sequenceStart(AnchorId anchor) { return open(Kind::SequenceStart, anchor); }
    bool mappingStart(AnchorId anchor) { return open(Kind::MapStart, anchor); }
    void end() { close(); }

private:
    struct EntryState {
        bool Seen = false;
        bool Decoded = false;
        bool Failed = false;
        bool OverAliasBudget = false;
    };

    enum class Place { Root, List, Record };
    struct Frame {
        Place Where;
        int Entry = -1; // Root: the entry of the current key, -1 to skip its value
        bool AtValue = false; // Root and Record: the key has been read
        int Field = -1; // Record: the field of the current key, -1 to skip its value
    };

    // A collection as the parser reports it: its anchor and where its start
    // was kept, if it was.
    struct Open {
        AnchorId Anchor;
        qint64 KeptAt;
    };

    // ---- Keeping anchored nodes

    bool keeping() const { return anchoredOpen_ > 0; }

    void keepLeaf(Kind what, bool quoted, std::string_view text, AnchorId alias, AnchorId anchor)
    {
        if (!keeping() && anchor == 0)
            return;
        const quint32 at = static_cast<quint32>(kept_.size());
        if (what == Kind::Scalar) {
            kept_.push_back({ what, quoted, static_cast<quint32>(keptText_.size()),
                static_cast<quint32>(text.size()) });
            keptText_.append(text);
        } else {
            kept_.push_back({ what, false, static_cast<quint32>(alias), 0 });
        }
        if (anchor != 0)
            rangeOf(anchor) = { at, at + 1, true };
    }

    AnchorRange& rangeOf(AnchorId anchor)
    {
        if (anchor >= ranges_.size())
            ranges_.resize(anchor + 1);
        return ranges_[anchor];
    }

    bool open(Kind what, AnchorId anchor)
    {
        if (static_cast<int>(open_.size()) >= maxYamlDepth)
            return false;
        if (anchor != 0)
            ++anchoredOpen_;
        qint64 keptAt = -1;
        if (keeping()) {
            keptAt = static_cast<qint64>(kept_.size());
            kept_.push_back({ what, false, 0, 0 });
            if (anchor != 0)
                rangeOf(anchor) = { static_cast<quint32>(keptAt), 0, false };
        }
        open_.push_back({ anchor, keptAt });
        deliver(Event { what, false, {}, 0, false });
        return true;
    }

    void close()
    {
        const Open done = open_.back();
        open_.pop_back();
        if (done.KeptAt >= 0) {
            const quint32 end = static_cast<quint32>(kept_.size());
            kept_.push_back({ Kind::End, false, 0, 0 });
            kept_[static_cast<size_t>(done.KeptAt)].Second = end;
            if (done.Anchor != 0)
                rangeOf(done.Anchor) = { static_cast<quint32>(done.KeptAt), end + 1, true };
        }
        if (done.Anchor != 0)
            --anchoredOpen_;
        deliver(Event { Kind::End, false, {}, 0, false });
    }

    // An alias in a place whose value is read: the events of the node it
    // names, or one that no reader takes when that node has not ended (an
    // alias inside its own anchor) or aliases have repeated too much.
    void replay(AnchorId anchor)
    {
        if (anchor >= ranges_.size() || !ranges_[anchor].Complete) {
            deliver(Event { Kind::Unresolvable, false, {}, 0, false });
            return;
        }
        const AnchorRange range = ranges_[anchor];
        const qint64 cost = range.End - range.Begin;
        if (aliasEvents_ + cost > maxYamlAliasEvents) {
            deliver(Event { Kind::Unresolvable, false, {}, 0, true });
            return;
        }
        aliasEvents_ += cost;
        for (quint32 i = range.Begin; i < range.End; ++i) {
            const Kept& k = kept_[i];
            // A skipped collection is passed over whole: its events would
            // only be counted away.
            if (skipDepth_ > 0 && starts(k.What)) {
                i = k.Second;
                continue;
            }
            Event e { k.What, k.Quoted, {}, 0, false };
            if (k.What == Kind::Scalar)
                e.Text = std::string_view(keptText_).substr(k.First, k.Second);
            else if (k.What == Kind::Alias)
                e.Alias = k.First;
            deliver(e);
        }
    }

    // The text of a scalar that an alias names, for a key.
    bool aliasText(AnchorId anchor, std::string_view* text) const
    {
        if (anchor >= ranges_.size() || !ranges_[anchor].Complete)
            return false;
        const Kept& k = kept_[ranges_[anchor].Begin];
        if (k.What != Kind::Scalar)
            return false;
        *text = std::string_view(keptText_).substr(k.First, k.Second);
        return true;
    }

    bool keyText(const Event& e, std::string_view* text) const
    {
        if (e.What == Kind::Scalar) {
            *text = e.Text;
            return true;
        }
        return e.What == Kind::Alias && aliasText(e.Alias, text);
    }

    // ---- Reading entries

    void deliver(const Event& e)
    {
        if (skipDepth_ > 0) {
            if (starts(e.What))
                ++skipDepth_;
            else if (e.What == Kind::End)
                --skipDepth_;
            return;
        }
        if (frames_.empty()) {
            document(e);
            return;
        }
        switch (frames_.back().Where) {
        case Place::Root:
            root(e);
            break;
        case Place::List:
            listItem(e);
            break;
        case Place::Record:
            record(e);
            break;
        }
    }

    // Passes over one value.
    void skip(const Event& e)
    {
        if (starts(e.What))
            skipDepth_ = 1;
    }

    void document(const Event& e)
    {
        if (rootDone_) {
            skip(e);
            return;
        }
        rootDone_ = true;
        if (e.What == Kind::MapStart) {
            frames_.push_back({ Place::Root });
            return;
        }
        notMapping_ = e.What != Kind::Null;
        skip(e);
    }

    int entryNamed(std::string_view key) const
    {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == key)
                return states_[static_cast<int>(i)].Seen ? -1 : static_cast<int>(i);
        }
        return -1;
    }

    void root(const Event& e)
    {
        Frame& f = frames_.back();
        if (!f.AtValue) {
            if (e.What == Kind::End) {
                frames_.pop_back();
                return;
            }
            std::string_view key;
            f.Entry = keyText(e, &key) ? entryNamed(key) : -1;
            if (f.Entry >= 0)
                states_[f.Entry].Seen = true;
            f.AtValue = true;
            skip(e);
            return;
        }
        const int index = f.Entry;
        if (index < 0) {
            f.AtValue = false;
            skip(e);
            return;
        }
        if (e.What == Kind::Alias) {
            replay(e.Alias);
            return;
        }
        f.AtValue = false;
        const YamlEntry& entry = entries_[index];
        const bool list = entry.Kind != YamlEntry::Shape::Scalar;
        switch (e.What) {
        case Kind::Null:
            return;
        case Kind::Scalar:
            if (!list) {
                entry.Begin();
                if (entry.Scalar(YamlScalar { e.Text, e.Quoted }))
                    states_[index].Decoded = true;
                else
                    fail(index, e);
                return;
            }
            break;
        case Kind::SequenceStart:
            if (list) {
                entry.Begin();
                frames_.push_back({ Place::List, index });
                return;
            }
            break;
        default:
            break;
        }
        fail(index, e);
        skip(e);
    }

    void fail(int index, const Event& e)
    {
        states_[index].Failed = true;
        states_[index].OverAliasBudget = states_[index].OverAliasBudget || e.OverAliasBudget;
    }

    // A list entry fails at e: the rest of its list (and e's own collection)
    // is passed over, and so are the record and list frames that are left.
    void failList(const Event& e)
    {
        int levels = 0;
        int index = -1;
        while (frames_.back().Where != Place::Root) {
            index = frames_.back().Entry;
            frames_.pop_back();
            ++levels;
        }
        fail(index, e);
        skipDepth_ = levels + (starts(e.What) ? 1 : 0);
    }

    void listItem(const Event& e)
    {
        const int index = frames_.back().Entry;
        const YamlEntry& entry = entries_[index];
        if (e.What == Kind::End) {
            frames_.pop_back();
            states_[index].Decoded = true;
            return;
        }
        if (e.What == Kind::Alias) {
            replay(e.Alias);
            return;
        }
        if (entry.Kind == YamlEntry::Shape::ScalarList) {
            if (e.What != Kind::Scalar || !entry.Scalar(YamlScalar { e.Text, e.Quoted }))
                failList(e);
            return;
        }
        if (e.What != Kind::MapStart) {
            failList(e);
            return;
        }
        const int fields = entry.RecordKeys.size();
        fieldTexts_.resize(fields);
        fieldQuoted_.assign(static_cast<size_t>(fields), false);
        fieldSet_.assign(static_cast<size_t>(fields), false);
        fieldSeen_.assign(static_cast<size_t>(fields), false);
        frames_.push_back({ Place::Record, index });
    }

    void record(const Event& e)
    {
        Frame& f = frames_.back();
        const YamlEntry& entry = entries_[f.Entry];
        if (!f.AtValue) {
            if (e.What == Kind::End) {
                endRecord(entry);
                return;
            }
            std::string_view key;
            f.Field = -1;
            if (keyText(e, &key)) {
                const std::vector<std::string>& keys = recordKeys_[static_cast<size_t>(f.Entry)];
                for (size_t field = 0; field < keys.size(); ++field) {
                    if (keys[field] == key && !fieldSeen_[field]) {
                        f.Field = static_cast<int>(field);
                        fieldSeen_[field] = true;
                    }
                }
            }
            f.AtValue = true;
            skip(e);
            return;
        }
        if (f.Field < 0) {
            f.AtValue = false;
            skip(e);
            return;
        }
        if (e.What == Kind::Alias) {
            replay(e.Alias);
            return;
        }
        f.AtValue = false;
        const size_t field = static_cast<size_t>(f.Field);
        if (e.What == Kind::Scalar) {
            fieldTexts_[field].assign(e.Text);
            fieldQuoted_[field] = e.Quoted;
            fieldSet_[field] = true;
        } else if (e.What != Kind::Null) {
            failList(e);
        }
    }

    void endRecord(const YamlEntry& entry)
    {
        const size_t count = fieldTexts_.size();
        scalars_.resize(count);
        fields_.fill(nullptr, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            if (!fieldSet_[i])
                continue;
            scalars_[i] = YamlScalar { fieldTexts_[i], static_cast<bool>(fieldQuoted_[i]) };
            fields_[static_cast<int>(i)] = &scalars_[i];
        }
        frames_.pop_back();
        if (!entry.Record(fields_))
            failList(Event { Kind::End, false, {}, 0, false });
    }

    const QVector<YamlEntry>& entries_;
    // The entries' names and record keys as the parser spells them.
    std::vector<std::string> names_;
    std::vector<std::vector<std::string>> recordKeys_;
    QVector<EntryState> states_;
    std::vector<Frame> frames_;
    int skipDepth_ = 0;
    bool rootDone_ = false;
    bool notMapping_ = false;

    // The record being read: its fields' texts, kept until its end.
    std::vector<std::string> fieldTexts_;
    std::vector<char> fieldQuoted_;
    std::vector<char> fieldSet_;
    std::vector<char> fieldSeen_;
    std::vector<YamlScalar> scalars_;
    QVector<const YamlScalar*> fields_;

    std::vector<Open> open_;
    int anchoredOpen_ = 0;
    std::vector<Kept> kept_;
    std::string keptText_;
    std::vector<AnchorRange> ranges_;
    qint64 aliasEvents_ = 0;
};

Error located(const Mark& mark, const QString& format, const QString& text)
{
    return Error::of(format.arg(formatInteger(static_cast<qint64>(mark.Line + 1)),
        formatInteger(static_cast<qint64>(mark.Column + 1)), text));
}

Mark markOf(const yaml_mark_t& mark)
{
    return { mark.line, mark.column };
}

// The parser's reader reports a byte offset only: the line and column of it,
// with characters counted as the parser counts them.
Mark markAtOffset(const QByteArray& text, size_t offset)
{
    Mark mark;
    const size_t end = std::min(offset, static_cast<size_t>(text.size()));
    for (size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[static_cast<int>(i)]);
        const bool crlf = c == '\r' && i + 1 < end && text[static_cast<int>(i + 1)] == '\n';
        if ((c == '\n' || c == '\r') && !crlf) {
            ++mark.Line;
            mark.Column = 0;
        } else if ((c & 0xc0) != 0x80 && !crlf) {
            ++mark.Column;
        }
    }
    return mark;
}

Error syntaxError(const yaml_parser_t& parser, const QByteArray& text)
{
    if (parser.error == YAML_MEMORY_ERROR || parser.problem == nullptr)
        return Error::of(parserFailedText);
    const QString problem = QString::fromUtf8(parser.problem);
    if (parser.error == YAML_READER_ERROR)
        return located(markAtOffset(text, parser.problem_offset), syntaxErrorFormat, problem);
    QString context;
    if (parser.context != nullptr)
        context = syntaxContextFormat.arg(QString::fromUtf8(parser.context),
            formatInteger(static_cast<qint64>(parser.context_mark.line + 1)),
            formatInteger(static_cast<qint64>(parser.context_mark.column + 1)));
    return located(markOf(parser.problem_mark), syntaxErrorFormat, problem + context);
}

// The parser and each of its events are freed on every way out.
class Parser {
public:
    explicit Parser(const QByteArray& text)
    {
        ready_ = yaml_parser_initialize(&parser_) != 0;
        if (ready_)
            yaml_parser_set_input_string(&parser_,
                reinterpret_cast<const unsigned char*>(text.constData()),
                static_cast<size_t>(text.size()));
    }
    ~Parser()
    {
        if (ready_)
            yaml_parser_delete(&parser_);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    bool ready() const { return ready_; }
    const yaml_parser_t& state() const { return parser_; }
    bool next(yaml_event_t* event) { return yaml_parser_parse(&parser_, event) != 0; }

private:
    yaml_parser_t parser_;
    bool ready_ = false;
};

class ParsedEvent {
public:
    ParsedEvent() { std::memset(&event_, 0, sizeof event_); }
    ~ParsedEvent() { yaml_event_delete(&event_); }
    ParsedEvent(const ParsedEvent&) = delete;
    ParsedEvent& operator=(const ParsedEvent&) = delete;

    yaml_event_t* get() { return &event_; }

private:
    yaml_event_t event_;
};

// Anchor names as ids: a name defined again names its latest node from there
// on, as YAML has it.
class AnchorNames {
public:
    AnchorId define(const yaml_char_t* name)
    {
        if (name == nullptr)
            return 0;
        const AnchorId id = ++last_;
        ids_[reinterpret_cast<const char*>(name)] = id;
        return id;
    }
    // 0 for a name that nothing defined yet.
    AnchorId find(const yaml_char_t* name) const
    {
        const auto found = ids_.find(reinterpret_cast<const char*>(name));
        return found == ids_.end() ? 0 : found->second;
    }

private:
    std::unordered_map<std::string, AnchorId> ids_;
    AnchorId last_ = 0;
};

bool isNullText(std::string_view text)
{
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

// A quoted or block scalar carries the non-specific tag "!", as does one
// tagged "!" itself: such a scalar is a text even when it looks like a
// number. An explicit tag such as "!!str" is not: the scalar reads as it
// is written.
bool isTextScalar(const yaml_event_t& event)
{
    const auto& scalar = event.data.scalar;
    if (scalar.tag == nullptr)
        return scalar.style != YAML_PLAIN_SCALAR_STYLE;
    return std::strcmp(reinterpret_cast<const char*>(scalar.tag), "!") == 0;
}

YamlParserProblem problemOf(const yaml_parser_t& parser)
{
    YamlParserProblem problem;
    if (parser.problem != nullptr)
        problem.Problem = parser.problem;
    if (parser.context != nullptr)
        problem.Context = parser.context;
    problem.ProblemIndex = parser.problem_mark.index;
    problem.ContextIndex = parser.context_mark.index;
    return problem;
}

struct Fed {
    Error Err;
    // The parser stopped where text could be mended: *text is mended.
    bool Mended = false;
    // Where it stopped, as a character index.
    size_t At = 0;
};

// Feeds the decoder the events of the first document; later documents are
// never parsed.
Fed feed(QByteArray* text, bool escaped, MappingDecoder& decoder)
{
    Parser parser(*text);
    if (!parser.ready())
        return { Error::of(parserFailedText) };
    AnchorNames anchors;
    std::string restored;
    for (;;) {
        ParsedEvent parsed;
        if (!parser.next(parsed.get())) {
            const yaml_parser_t& state = parser.state();
            const Error err = syntaxError(state, *text);
            if (state.error != YAML_MEMORY_ERROR && repairYamlText(*text, problemOf(state)))
                return { err, true, state.problem_mark.index };
            return { err };
        }
        const yaml_event_t& e = *parsed.get();
        switch (e.type) {
        case YAML_DOCUMENT_END_EVENT:
        case YAML_STREAM_END_EVENT:
            return {};
        case YAML_ALIAS_EVENT: {
            const AnchorId id = anchors.find(e.data.alias.anchor);
            if (id == 0)
                return { located(markOf(e.start_mark), syntaxErrorFormat, undefinedAnchorText) };
            decoder.alias(id);
            break;
        }
        case YAML_SCALAR_EVENT: {
            const AnchorId id = anchors.define(e.data.scalar.anchor);
            std::string_view value(
                reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
            if (escaped)
                value = restoreYamlText(value, restored);
            const bool plain
                = e.data.scalar.tag == nullptr && e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
            if (plain && isNullText(value))
                decoder.null(id);
            else
                decoder.scalar(value, isTextScalar(e), id);
            break;
        }
        case YAML_SEQUENCE_START_EVENT:
            if (!decoder.sequenceStart(anchors.define(e.data.sequence_start.anchor)))
                return { located(
                    markOf(e.start_mark), tooDeepFormat, formatInteger(maxYamlDepth)) };
            break;
        case YAML_MAPPING_START_EVENT:
            if (!decoder.mappingStart(anchors.define(e.data.mapping_start.anchor)))
                return { located(
                    markOf(e.start_mark), tooDeepFormat, formatInteger(maxYamlDepth)) };
            break;
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            decoder.end();
            break;
        default:
            break;
        }
    }
}

} // namespace

Error decodeYamlMapping(const QByteArray& text, const QString& notMappingText,
    const QVector<YamlEntry>& entries, QStringList& problems)
{
    try {
        YamlParserInput input = yamlParserInput(text);
        // Each mending parses the text again from its start; the bound keeps
        // a file full of them from costing more than a few large files.
        qint64 reread = 0;
        QVector<size_t> mendedAt;
        for (;;) {
            MappingDecoder decoder(entries);
            const Fed fed = feed(&input.Utf8, input.Escaped, decoder);
            reread += input.Utf8.size();
            // A mending that leads to the same stop again ends the attempt.
            const bool again = fed.Mended && mendedAt.contains(fed.At);
            if (fed.Mended && !again && mendedAt.size() < maxMends && reread < maxMendedBytes) {
                mendedAt.append(fed.At);
                continue;
            }
            if (fed.Err)
                return fed.Err;
            if (decoder.notMapping())
                return Error::of(notMappingText);
            decoder.finish(problems);
            break;
        }
    } catch (const std::exception& e) {
        return Error::of(QString::fromUtf8(e.what()));
    }
    return Error::none();
}

bool isPlainScalar(const YamlScalar& scalar)
{
    return !scalar.Quoted;
}

// QString::fromUtf8 takes a U+FEFF at the start for a byte order mark and
// drops it, so a text that starts with one would lose it at every load.
QString yamlScalarText(const YamlScalar& scalar)
{
    static constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
    std::string_view rest = scalar.Utf8;
    QString text;
    while (rest.substr(0, byteOrderMark.size()) == byteOrderMark) {
        text += QChar(0xfeff);
        rest.remove_prefix(byteOrderMark.size());
    }
    return text + QString::fromUtf8(rest.data(), static_cast<int>(rest.size()));
}

bool readYamlText(const YamlScalar& scalar, QString* value)
{
    *value = yamlScalarText(scalar);
    return true;
}

bool readYamlInt32(const YamlScalar& scalar, qint32* value)
{
    if (!isPlainScalar(scalar))
        return false;
    // Long lists are mostly short numbers: those are read without making a
    // text of each. Every digit is ASCII, so bytes and characters agree.
    constexpr size_t shortNumber = 16;
    if (scalar.Utf8.size() <= shortNumber) {
        char16_t characters[shortNumber];
        for (size_t i = 0; i < scalar.Utf8.size(); ++i)
            characters[i] = static_cast<unsigned char>(scalar.Utf8[i]);
        return parseInt32(
            QStringView(characters, static_cast<qsizetype>(scalar.Utf8.size())), value);
    }
    return parseInt32(yamlScalarText(scalar), value);
}
