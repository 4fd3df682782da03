#pragma once

#include <QByteArray>
#include <QString>

// How a saved YAML file is laid out. Readable: one line per entry, lists of
// mappings in block style, every text double-quoted, as a person would write
// the file. Compact: lists of mappings in flow style, no spaces between
// items, texts without quotes where nothing in them could read otherwise,
// empty texts of mappings left out. A saved file must stay within the read
// limit, and a profile read from a file of that size can hold more items
// than the readable layout writes in that space, so a save falls back to
// the compact layout when the readable one would be too large.
enum class YamlLayout { Readable, Compact };

// A surrogate without its partner encodes no character, and a reader
// refuses its escape: the writers below write U+FFFD in its place.

// text as a double-quoted scalar; what is not printable is escaped.
void appendQuotedYaml(QByteArray& out, const QString& text);
// The shortest scalar that reads back as text: plain when no character in it
// could mean anything else, otherwise the shorter of single and double
// quotes.
void appendShortestYaml(QByteArray& out, const QString& text);
// Readable: quoted; compact: shortest.
void appendYamlText(QByteArray& out, const QString& text, YamlLayout layout);

// Empty when a file of size bytes would be read back, else why it would not.
QString savedSizeProblem(qint64 size);
