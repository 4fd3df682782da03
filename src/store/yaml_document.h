#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <yaml-cpp/yaml.h>

// The deepest nesting of sequences and mappings that a document may have.
// The YAML library parses nested collections recursively, so a document
// nested thousands deep could otherwise exhaust the stack.
inline constexpr int maxYamlDepth = 64;

// Parses the first document of text. Never throws: syntax errors and
// documents nested deeper than maxYamlDepth come back as an error.
Error parseYamlDocument(const QByteArray& text, YAML::Node& document);

// Parses text as a document whose top level is a mapping of entries. An
// empty document (or a lone null) stands for no entries and comes back as
// an empty mapping; any other top level is the error notMappingText.
Error parseYamlMapping(const QByteArray& text, const QString& notMappingText, YAML::Node& root);

// A quoted scalar carries the non-specific tag "!": it is a text even when it
// looks like a number.
bool isPlainScalar(const YAML::Node& node);

// Null and missing entries both say "keep what you have".
bool hasValue(const YAML::Node& node);

// A scalar of any kind, as its text.
bool readYamlText(const YAML::Node& node, QString* value);

// A plain scalar of decimal digits with an optional sign: the library's own
// conversion would read "010" as octal.
bool readYamlInt32(const YAML::Node& node, qint32* value);

// Decodes root[name] into *field with read. The field keeps its value when
// the entry is missing or null, and also when it does not decode: then
// problemFormat, given the name, goes to problems, so that one bad entry
// does not cost the others.
template <typename T, typename Reader>
void decodeYamlEntry(const YAML::Node& root, const QString& name, const QString& problemFormat,
    Reader read, T* field, QStringList& problems)
{
    try {
        const YAML::Node node = root[name.toStdString()];
        if (!hasValue(node))
            return;
        T value = *field;
        if (!read(node, &value)) {
            problems.append(problemFormat.arg(name));
            return;
        }
        *field = value;
    } catch (const std::exception& e) {
        problems.append(QString::fromStdString(e.what()));
    }
}
