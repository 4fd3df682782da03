#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <string_view>

// The deepest nesting of sequences and mappings that a document may have.
// Nothing the program writes nests more than three deep; the bound keeps
// what the parser and the decoder hold for each open collection small, also
// for a file that is nothing but brackets.
inline constexpr int maxYamlDepth = 64;

// How many parser events aliases may repeat in one document. An alias costs
// a few bytes and can repeat a large part of the document, so without a
// bound a small file could keep the decoder busy for minutes.
inline constexpr int maxYamlAliasEvents = 4 * 1024 * 1024;

// One scalar of a document, valid only while the decoder hands it over.
struct YamlScalar {
    std::string_view Utf8;
    // A quoted scalar carries the non-specific tag "!": it is a text even
    // when it looks like a number.
    bool Quoted = false;
};

bool isPlainScalar(const YamlScalar& scalar);
QString yamlScalarText(const YamlScalar& scalar);
// A scalar of any kind, as its text.
bool readYamlText(const YamlScalar& scalar, QString* value);
// A plain scalar of decimal digits with an optional sign: the library's own
// conversion would read "010" as octal.
bool readYamlInt32(const YamlScalar& scalar, qint32* value);

// How one entry of the top-level mapping is read. The document is read as a
// stream of parser events, never as a tree, so what a decode holds is what it
// decodes: the entries' values, not the document's nodes.
struct YamlEntry {
    enum class Shape {
        Scalar, // one scalar
        ScalarList, // a sequence of scalars
        RecordList, // a sequence of mappings whose values are scalars
    };
    QString Name;
    // Given the name, the problem of a value that does not decode.
    QString ProblemFormat;
    Shape Kind = Shape::Scalar;
    // RecordList: the keys that each record's reader gets, in this order.
    QStringList RecordKeys;
    // A value starts: whatever an earlier attempt staged is dropped.
    std::function<void()> Begin;
    // Scalar: the value; ScalarList: each item. False: it does not decode.
    std::function<bool(const YamlScalar&)> Scalar;
    // RecordList: each item, one scalar per RecordKeys, null where the key is
    // missing or null. False: it does not decode.
    std::function<bool(const QVector<const YamlScalar*>&)> Record;
    // The whole document parsed and this value decoded: store it.
    std::function<void()> Commit;
};

// Decodes the first document of text as a mapping of entries. An empty
// document (or a lone null) stands for no entries; any other top level is
// the error notMappingText. Syntax errors (with line and column) and
// documents nested deeper than maxYamlDepth are errors too; then no entry
// is stored. Otherwise each entry is decided on its own: a missing or null
// one is left alone, one that does not decode adds its problem to problems
// (in entry order), the others are stored. Of keys given twice the first
// counts; keys no entry names are skipped. Aliases read as the value they
// name. Never throws.
Error decodeYamlMapping(const QByteArray& text, const QString& notMappingText,
    const QVector<YamlEntry>& entries, QStringList& problems);

// An entry read into *field with read(scalar, T*); the field keeps its value
// unless the whole document parses and the value decodes.
template <typename T, typename Reader>
YamlEntry yamlScalarEntry(const QString& name, const QString& problemFormat, Reader read, T* field)
{
    auto staged = std::make_shared<T>(*field);
    YamlEntry entry;
    entry.Name = name;
    entry.ProblemFormat = problemFormat;
    entry.Begin = [staged, field] { *staged = *field; };
    entry.Scalar = [staged, read](const YamlScalar& s) { return read(s, staged.get()); };
    entry.Commit = [staged, field] { *field = std::move(*staged); };
    return entry;
}

// A sequence entry whose items read with read(scalar, T*).
template <typename T, typename Reader>
YamlEntry yamlListEntry(
    const QString& name, const QString& problemFormat, Reader read, QVector<T>* field)
{
    auto staged = std::make_shared<QVector<T>>();
    YamlEntry entry;
    entry.Name = name;
    entry.ProblemFormat = problemFormat;
    entry.Kind = YamlEntry::Shape::ScalarList;
    entry.Begin = [staged] { staged->clear(); };
    entry.Scalar = [staged, read](const YamlScalar& s) {
        T item {};
        if (!read(s, &item))
            return false;
        staged->append(std::move(item));
        return true;
    };
    entry.Commit = [staged, field] { *field = std::move(*staged); };
    return entry;
}

// A sequence entry of mappings whose items read with read(fields, T*), one
// field per key of keys.
template <typename T, typename Reader>
YamlEntry yamlRecordListEntry(const QString& name, const QString& problemFormat,
    const QStringList& keys, Reader read, QVector<T>* field)
{
    auto staged = std::make_shared<QVector<T>>();
    YamlEntry entry;
    entry.Name = name;
    entry.ProblemFormat = problemFormat;
    entry.Kind = YamlEntry::Shape::RecordList;
    entry.RecordKeys = keys;
    entry.Begin = [staged] { staged->clear(); };
    entry.Record = [staged, read](const QVector<const YamlScalar*>& fields) {
        T item {};
        if (!read(fields, &item))
            return false;
        staged->append(std::move(item));
        return true;
    };
    entry.Commit = [staged, field] { *field = std::move(*staged); };
    return entry;
}
