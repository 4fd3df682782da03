#pragma once

#include <QByteArray>
#include <string>

// Where and why the parser stopped, as it reports it: the indexes count
// characters from the start of the text, after a byte order mark.
struct YamlParserProblem {
    std::string Problem;
    std::string Context;
    size_t ProblemIndex = 0;
    size_t ContextIndex = 0;
};

// Mends in utf8 the construct at which the parser stopped, when it is one
// that the program's earlier reader took and LibYAML does not, so that the
// text reads as it did then:
// - a tab where a token would start (an indentation, a line of blanks, or
//   before a comment) becomes a space, as the earlier reader skipped it;
// - a directive that LibYAML does not know is passed over before the
//   document and ends the document inside it;
// - a ":" with no key before it inside brackets gets a null key;
// - a line of a mapping without a ":" is a key without a value;
// - a quoted text still open at the end of the file is closed there;
// - an anchor or alias name with characters beyond letters, digits, "_"
//   and "-" is spelt with those alone, the same way at every use.
// False when it is none of these, and utf8 is left alone.
bool repairYamlText(QByteArray& utf8, const YamlParserProblem& problem);
