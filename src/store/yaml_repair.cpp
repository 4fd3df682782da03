#include "store/yaml_repair.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

// What LibYAML says where it stops, as the mends below know it.
const std::string tabProblem = "found character that cannot start any token";
const std::string directiveContext = "while scanning a directive";
const std::string nodeProblem = "did not find expected node content";
const std::string flowNodeContext = "while parsing a flow node";
const std::string simpleKeyProblem = "could not find expected ':'";
const std::string endOfStreamProblem = "found unexpected end of stream";
const std::string quotedContext = "while scanning a quoted scalar";
const std::string anchorProblem = "did not find expected alphabetic or numeric character";
const std::string anchorContext = "while scanning an anchor";
const std::string aliasContext = "while scanning an alias";

// A key left out before a ":" inside brackets: a null, apart from the ":".
const QByteArray nullKey = "~ ";
const QByteArray emptyMapping = "{}";

// A respelt anchor name: this prefix, then the original name's bytes in
// hexadecimal.
constexpr char respeltPrefix[] = "x-";

// The byte at which the character with the given index starts; -1 past the
// end.
int byteOffset(const QByteArray& utf8, size_t index)
{
    int i = utf8.startsWith("\xef\xbb\xbf") ? 3 : 0;
    for (size_t seen = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xc0) == 0x80)
            continue;
        if (seen++ == index)
            return i;
    }
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

int indentationAt(const QByteArray& utf8, int lineStart, int lineEnd)
{
    int i = lineStart;
    while (i < lineEnd && utf8[i] == ' ')
        ++i;
    return i - lineStart;
}

// Whether the line (without its break) ends in the header of a block
// scalar: "|" or ">" with indentation and chomping indicators, then blanks
// and a comment.
bool endsInBlockHeader(const QByteArray& utf8, int lineStart, int lineEnd)
{
    int end = lineStart;
    while (end < lineEnd && !(utf8[end] == '#' && end > lineStart && isBlank(utf8[end - 1])))
        ++end;
    while (end > lineStart && (isBlank(utf8[end - 1]) || utf8[end - 1] == '\r'))
        --end;
    while (end > lineStart && std::strchr("0123456789+-", utf8[end - 1]) != nullptr)
        --end;
    return end > lineStart && (utf8[end - 1] == '|' || utf8[end - 1] == '>')
        && (end - 1 == lineStart || isBlank(utf8[end - 2]));
}

// Each line of blanks or of blanks and a comment with a tab in its blanks
// gets spaces there, but in a block scalar, where blanks are text. The
// earlier reader skipped them; LibYAML refuses a tab there one line at a
// time, so these are mended at once.
void replaceTabsOfBlankLines(QByteArray& utf8)
{
    int blockIndent = -1;
    for (int start = 0; start < utf8.size();) {
        int end = utf8.indexOf('\n', start);
        if (end < 0)
            end = utf8.size();
        int first = start;
        while (first < end && (isBlank(utf8[first]) || utf8[first] == '\r'))
            ++first;
        const bool blank = first == end || utf8[first] == '#';
        if (!blank && blockIndent >= 0 && indentationAt(utf8, start, end) <= blockIndent)
            blockIndent = -1;
        if (blank && blockIndent < 0) {
            for (int i = start; i < first; ++i) {
                if (utf8[i] == '\t')
                    utf8[i] = ' ';
            }
        }
        if (!blank && blockIndent < 0 && endsInBlockHeader(utf8, start, end))
            blockIndent = indentationAt(utf8, start, end);
        start = end + 1;
    }
}

bool replaceTabs(QByteArray& utf8, int at)
{
    if (at < 0 || utf8[at] != '\t')
        return false;
    for (int i = at; i < utf8.size() && isBlank(utf8[i]); ++i)
        utf8[i] = ' ';
    replaceTabsOfBlankLines(utf8);
    return true;
}

// Whether a line before the one starting at lineStart holds anything but
// blanks, comments and directives: then a document has begun.
bool documentBegunBefore(const QByteArray& utf8, int lineStart)
{
    int i = utf8.startsWith("\xef\xbb\xbf") ? 3 : 0;
    while (i < lineStart) {
        const int lineEnd = utf8.indexOf('\n', i);
        const int end = lineEnd < 0 || lineEnd > lineStart ? lineStart : lineEnd;
        int first = i;
        while (first < end && (isBlank(utf8[first]) || utf8[first] == '\r'))
            ++first;
        if (first < end && utf8[first] != '#' && !(first == i && utf8[first] == '%'))
            return true;
        i = end + 1;
    }
    return false;
}

// The earlier reader took a "%" at the start of a line as a directive
// wherever it stood, passed over those it did not know and ended the
// document at one inside it.
bool passOverDirective(QByteArray& utf8, int at)
{
    if (at < 0 || utf8[at] != '%')
        return false;
    if (documentBegunBefore(utf8, at))
        utf8.truncate(at);
    else
        utf8[at] = '#';
    return true;
}

// Where the quoted text that opens at begin ends, past its closing quote;
// the end of the text when it never closes.
int pastQuoted(const QByteArray& utf8, int begin)
{
    const char quote = utf8[begin];
    for (int i = begin + 1; i < utf8.size(); ++i) {
        if (quote == '"' && utf8[i] == '\\') {
            ++i;
        } else if (utf8[i] == quote) {
            if (quote == '\'' && i + 1 < utf8.size() && utf8[i + 1] == '\'')
                ++i;
            else
                return i + 1;
        }
    }
    return utf8.size();
}

bool endsFlowEntry(const QByteArray& utf8, int at)
{
    return at >= utf8.size() || std::strchr(" \t\r\n,]}", utf8[at]) != nullptr;
}

// The earlier reader took "[: x]" for a pair with a null key; LibYAML takes
// it when the null is written and the ":" stands apart. Every such pair of
// the brackets that the one at "at" lies in is mended in one pass: a list of
// them costs one more parse, not one for each.
bool insertNullKeys(QByteArray& utf8, int at)
{
    if (at < 0 || utf8[at] != ':')
        return false;
    QByteArray out = utf8.left(at);
    out.reserve(utf8.size() + utf8.size() / 2);
    // The brackets open at i, from the one that at lies in.
    std::vector<char> open { utf8.lastIndexOf('[', at) > utf8.lastIndexOf('{', at) ? '[' : '{' };
    bool entryStart = true;
    int i = at;
    while (i < utf8.size() && !open.empty()) {
        const char c = utf8[i];
        if (c == ':' && entryStart && endsFlowEntry(utf8, i + 1)) {
            // A pair of two nulls reads as an empty mapping does: its key
            // names no entry. That is the shorter text, and the cheaper
            // parse for a long list of them.
            if (open.back() == '['
                && (i + 1 >= utf8.size() || std::strchr(",]}", utf8[i + 1]) != nullptr)) {
                out += emptyMapping;
            } else {
                out += nullKey;
                out += ':';
            }
            entryStart = false;
            ++i;
            continue;
        }
        int next = i + 1;
        if (c == '"' || c == '\'') {
            next = pastQuoted(utf8, i);
        } else if (c == '#' && i > 0 && std::strchr(" \t\n", utf8[i - 1]) != nullptr) {
            next = utf8.indexOf('\n', i);
            if (next < 0)
                next = utf8.size();
        }
        if (c == '[' || c == '{') {
            open.push_back(c);
            entryStart = true;
        } else if (c == ']' || c == '}') {
            open.pop_back();
            entryStart = false;
        } else if (c == ',') {
            entryStart = true;
        } else if (!isBlank(c) && c != '\n' && c != '\r') {
            entryStart = false;
        }
        out.append(utf8.constData() + i, next - i);
        i = next;
    }
    out += utf8.mid(i);
    utf8 = out;
    return true;
}

// Where a quoted text that opens at begin closes on its line, past its
// closing quote; -1 when it does not.
int quotedEnd(const QByteArray& utf8, int begin)
{
    const int end = pastQuoted(utf8, begin);
    const int newline = utf8.indexOf('\n', begin);
    const bool closed = end < utf8.size() || utf8.endsWith(utf8[begin]);
    return closed && (newline < 0 || newline > end) ? end : -1;
}

// Where a plain text that starts at begin ends on its line: before a
// comment and the blanks ahead of it.
int plainEnd(const QByteArray& utf8, int begin)
{
    int end = begin;
    while (end < utf8.size() && utf8[end] != '\n' && utf8[end] != '\r'
        && !(utf8[end] == '#' && end > begin && isBlank(utf8[end - 1])))
        ++end;
    while (end > begin && isBlank(utf8[end - 1]))
        --end;
    return end;
}

int lineStartOf(const QByteArray& utf8, int at)
{
    const int newline = at > 0 ? utf8.lastIndexOf('\n', at - 1) : -1;
    return newline + 1;
}

// Whether the last line before the one starting at lineStart that holds
// more than blanks and a comment ends in a ":" with no value after it.
bool followsKeyWithoutValue(const QByteArray& utf8, int lineStart)
{
    int end = lineStart - 1;
    while (end > 0) {
        const int begin = lineStartOf(utf8, end);
        int first = begin;
        while (first < end && isBlank(utf8[first]))
            ++first;
        if (first < end && utf8[first] != '#' && utf8[first] != '\r') {
            const int last = plainEnd(utf8, first);
            return last > first && utf8[last - 1] == ':';
        }
        end = begin - 1;
    }
    return false;
}

// The earlier reader took a quoted text in the first column after a key
// with no value for that key's value, and a line without a ":" for a key
// with no value.
bool addValueIndicator(QByteArray& utf8, int key)
{
    if (key < 0 || key >= utf8.size())
        return false;
    const bool quoted = utf8[key] == '"' || utf8[key] == '\'';
    const int lineStart = lineStartOf(utf8, key);
    if (quoted && lineStart == key && followsKeyWithoutValue(utf8, lineStart)) {
        utf8.insert(key, ' ');
        return true;
    }
    const int end = quoted ? quotedEnd(utf8, key) : plainEnd(utf8, key);
    if (end <= key)
        return false;
    utf8.insert(end, ':');
    return true;
}

// The earlier reader ended a quoted text that was never closed at the end of
// the file.
bool closeQuote(QByteArray& utf8, int opening)
{
    if (opening < 0 || (utf8[opening] != '"' && utf8[opening] != '\''))
        return false;
    utf8.append(utf8[opening]);
    return true;
}

// The earlier reader ended a name at a blank, a line break or a flow
// indicator.
bool endsName(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || std::strchr(",[]{}", c) != nullptr;
}

bool respellName(QByteArray& utf8, int indicator)
{
    if (indicator < 0 || (utf8[indicator] != '&' && utf8[indicator] != '*'))
        return false;
    const int begin = indicator + 1;
    int end = begin;
    while (end < utf8.size() && !endsName(utf8[end]))
        ++end;
    const QByteArray original = utf8.mid(begin, end - begin);
    const bool spelt = std::all_of(original.begin(), original.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
    // A name LibYAML takes already is not what stopped it.
    if (original.isEmpty() || spelt)
        return false;
    QByteArray name = respeltPrefix;
    name += original.toHex();
    utf8.replace(begin, end - begin, name);
    return true;
}

} // namespace

bool repairYamlText(QByteArray& utf8, const YamlParserProblem& problem)
{
    if (problem.Problem == tabProblem)
        return replaceTabs(utf8, byteOffset(utf8, problem.ProblemIndex));
    if (problem.Context == directiveContext)
        return passOverDirective(utf8, byteOffset(utf8, problem.ContextIndex));
    if (problem.Problem == nodeProblem && problem.Context == flowNodeContext)
        return insertNullKeys(utf8, byteOffset(utf8, problem.ProblemIndex));
    if (problem.Problem == simpleKeyProblem)
        return addValueIndicator(utf8, byteOffset(utf8, problem.ContextIndex));
    if (problem.Problem == endOfStreamProblem && problem.Context == quotedContext)
        return closeQuote(utf8, byteOffset(utf8, problem.ContextIndex));
    if (problem.Problem == anchorProblem
        && (problem.Context == anchorContext || problem.Context == aliasContext))
        return respellName(utf8, byteOffset(utf8, problem.ContextIndex));
    return false;
}
