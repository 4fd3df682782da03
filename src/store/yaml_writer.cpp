#include "store/yaml_writer.h"

#include "core/texts.h"
#include "platform/file_read.h"
#include "store/utf8_append.h"

namespace {

const QString tooLargeFormat
    = QStringLiteral("the text would be %1 bytes, more than the %2 bytes that are read back");

constexpr char32_t replacementCharacter = 0xfffd;

// The code point at i (a surrogate pair counts as one) and how many QChars
// it takes. A surrogate without its partner encodes no character, and a
// reader refuses its escape and with it the whole file, so it stands for
// the replacement character.
char32_t codePointAt(const QString& text, int i, int* width)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *width = 1;
    return c.isSurrogate() ? replacementCharacter : c.unicode();
}

// Characters that a YAML reader does not take as they are inside quotes:
// controls, line and paragraph separators, the byte order mark and the
// non-characters at the end of the BMP.
bool needsEscape(char32_t u)
{
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 || u == 0xfeff
        || u == 0xfffe || u == 0xffff;
}

void appendHex(QByteArray& out, char prefix, char32_t u, int digits)
{
    static const char hex[] = "0123456789abcdef";
    out += '\\';
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(u >> shift) & 0xf];
}

// The reader turns the escapes \N and \_ into bytes that are not UTF-8, so
// those characters are written as hexadecimal escapes.
void appendEscaped(QByteArray& out, char32_t u)
{
    switch (u) {
    case 0x00:
        out += "\\0";
        return;
    case 0x07:
        out += "\\a";
        return;
    case 0x08:
        out += "\\b";
        return;
    case 0x09:
        out += "\\t";
        return;
    case 0x0a:
        out += "\\n";
        return;
    case 0x0b:
        out += "\\v";
        return;
    case 0x0c:
        out += "\\f";
        return;
    case 0x0d:
        out += "\\r";
        return;
    case 0x1b:
        out += "\\e";
        return;
    case 0x2028:
        out += "\\L";
        return;
    case 0x2029:
        out += "\\P";
        return;
    default:
        break;
    }
    if (u <= 0xff)
        appendHex(out, 'x', u, 2);
    else
        appendHex(out, 'u', u, 4);
}

// text as UTF-8, each single quote twice when they are doubled.
// QString::toUtf8() would write a surrogate without its partner as "?".
void appendUtf8(QByteArray& out, const QString& text, bool doubleSingleQuotes)
{
    int width = 1;
    for (int i = 0; i < text.size(); i += width) {
        const char32_t u = codePointAt(text, i, &width);
        if (doubleSingleQuotes && u == '\'')
            out += '\'';
        appendUtf8CodePoint(out, u);
    }
}

int utf8Length(char32_t u)
{
    return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
}

bool plainStart(char32_t u)
{
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_';
    return u <= 0xffff && QChar(static_cast<char16_t>(u)).isLetterOrNumber();
}

// No character of text starts a YAML indicator, a comment, a key or the end
// of a flow item, and the reader would not take it for a null: written
// plain it reads back as the same text, in block and in flow context.
bool canBePlain(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("null") || text == QLatin1String("Null")
        || text == QLatin1String("NULL"))
        return false;
    int width = 1;
    for (int i = 0; i < text.size(); i += width) {
        const char32_t u = codePointAt(text, i, &width);
        if (plainStart(u))
            continue;
        const bool inner = i > 0 && i + width < text.size();
        if (!inner)
            return false;
        if (u == ':' && text[i + 1] != QLatin1Char(' '))
            continue;
        if (u != ' ' && u != '.' && u != '-' && u != '/' && u != '+')
            return false;
    }
    return true;
}

} // namespace

void appendQuotedYaml(QByteArray& out, const QString& text)
{
    out += '"';
    int width = 1;
    for (int i = 0; i < text.size(); i += width) {
        const char32_t u = codePointAt(text, i, &width);
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (needsEscape(u)) {
            appendEscaped(out, u);
        } else {
            appendUtf8CodePoint(out, u);
        }
    }
    out += '"';
}

void appendShortestYaml(QByteArray& out, const QString& text)
{
    if (canBePlain(text)) {
        appendUtf8(out, text, false);
        return;
    }
    // Single quotes escape only themselves, but cannot carry what needs an
    // escape.
    qint64 singleQuoted = 2;
    qint64 doubleQuoted = 2;
    bool singleWorks = true;
    int width = 1;
    for (int i = 0; i < text.size(); i += width) {
        const char32_t u = codePointAt(text, i, &width);
        const int length = utf8Length(u);
        if (needsEscape(u)) {
            singleWorks = false;
            break;
        }
        singleQuoted += u == '\'' ? 2 : length;
        doubleQuoted += u == '"' || u == '\\' ? 2 : length;
    }
    if (!singleWorks || doubleQuoted <= singleQuoted) {
        appendQuotedYaml(out, text);
        return;
    }
    out += '\'';
    appendUtf8(out, text, true);
    out += '\'';
}

void appendYamlText(QByteArray& out, const QString& text, YamlLayout layout)
{
    if (layout == YamlLayout::Readable)
        appendQuotedYaml(out, text);
    else
        appendShortestYaml(out, text);
}

QString savedSizeProblem(qint64 size)
{
    if (size <= maxReadFileBytes)
        return QString();
    return tooLargeFormat.arg(formatInteger(size), formatInteger(maxReadFileBytes));
}
