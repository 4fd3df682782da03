#pragma once

#include <QByteArray>
#include <string>
#include <string_view>

// The text that the YAML parser reads, made from the bytes of a file.
//
// Earlier versions of the program read their files with a parser that took
// any byte inside a text: bytes that are not UTF-8, control characters, and
// U+0085, U+2028 and U+2029 as ordinary characters rather than line breaks.
// Files were written that way, by the program itself and by hand, and they
// must read as they did. LibYAML refuses those characters or breaks lines
// at them, so they are handed to it in a form it takes as plain content and
// turned back in each scalar's text.
struct YamlParserInput {
    QByteArray Utf8;
    // Characters were replaced; restoreYamlText undoes that in a scalar.
    bool Escaped = false;
};

// A byte that is not part of a UTF-8 character reads as the Windows-1252
// character of that byte (U+FFFD for the five bytes it leaves undefined): a
// file edited in a Latin-1 or Windows editor keeps its letters. A UTF-16 or
// UTF-32 file with a byte order mark is read in its encoding. A text that
// holds none of this is used as it is, without a copy.
YamlParserInput yamlParserInput(const QByteArray& text);

// The scalar's text with the replaced characters restored; text itself when
// it holds none.
std::string_view restoreYamlText(std::string_view text, std::string& storage);
