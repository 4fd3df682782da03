#include "store/yaml_input.h"

#include "store/utf8_append.h"

#include <QString>
#include <QTextCodec>

namespace {

// A replaced character c is written as the pair escapeMark, firstStandIn + c.
// Both lie in the private use plane 16, which the parser takes as ordinary
// content in every context; an escapeMark of the file itself is written as
// the pair escapeMark, escapeMark.
constexpr char32_t escapeMark = 0x10fffd;
constexpr char32_t firstStandIn = 0x100000;
constexpr char escapeMarkLead = '\xf4';

constexpr char32_t replacementCharacter = 0xfffd;
// The IANA number of UTF-8, which a UTF-8 byte order mark names.
constexpr int utf8Mib = 106;

// Windows-1252 for the bytes 0x80 to 0x9f; above them it is Latin-1.
constexpr char16_t windows1252High[32]
    = { 0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
          0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd, 0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
          0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178 };

char32_t windows1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xa0 ? windows1252High[byte - 0x80] : byte;
}

// Characters that the parser refuses, or takes for a line break, and that
// the earlier reader kept as they are. Tab, line feed and a carriage return
// before a line feed mean the same to both; a carriage return of its own
// broke no line for the earlier reader.
bool isReplaced(char32_t u)
{
    return (u < 0x20 && u != '\t' && u != '\n') || (u >= 0x7f && u <= 0x9f) || u == 0x2028
        || u == 0x2029 || u == 0xfffe || u == 0xffff;
}

bool isLineEnd(const unsigned char* text, size_t size, size_t i)
{
    return text[i] == '\r' && i + 1 < size && text[i + 1] == '\n';
}

// The length of the UTF-8 character at text[i] and its code point, or 0
// when the bytes there are not one (overlong forms and surrogates included).
int decodeUtf8(const unsigned char* text, size_t size, size_t i, char32_t* u)
{
    const unsigned char lead = text[i];
    int length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        value = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        value = lead & 0x0f;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (i + static_cast<size_t>(length) > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char c = text[i + static_cast<size_t>(k)];
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xbf))
            return 0;
        value = (value << 6) | (c & 0x3f);
    }
    *u = value;
    return length;
}

bool isPlainByte(unsigned char c)
{
    return (c >= 0x20 && c < 0x7f) || c == '\n' || c == '\t';
}

// Where the first character that needs replacing starts, or size.
size_t firstToReplace(const unsigned char* text, size_t size)
{
    size_t i = 0;
    while (i < size) {
        if (isPlainByte(text[i])) {
            ++i;
            continue;
        }
        if (isLineEnd(text, size, i)) {
            i += 2;
            continue;
        }
        char32_t u = 0;
        const int length = text[i] < 0x80 ? 0 : decodeUtf8(text, size, i, &u);
        if (length == 0 || isReplaced(u))
            return i;
        i += static_cast<size_t>(length);
    }
    return size;
}

// The text with each character the parser would misread replaced by its
// pair.
QByteArray replaced(const unsigned char* text, size_t size)
{
    std::string out;
    out.reserve(size + size / 8);
    for (size_t i = 0; i < size;) {
        if (isPlainByte(text[i]) || isLineEnd(text, size, i)) {
            out += static_cast<char>(text[i++]);
            continue;
        }
        char32_t u = 0;
        const int length = text[i] < 0x80 ? 0 : decodeUtf8(text, size, i, &u);
        if (length == 0) {
            u = windows1252(text[i]);
            i += 1;
        } else {
            i += static_cast<size_t>(length);
        }
        if (isReplaced(u)) {
            appendUtf8CodePoint(out, escapeMark);
            appendUtf8CodePoint(out, firstStandIn + u);
        } else if (u == escapeMark) {
            appendUtf8CodePoint(out, escapeMark);
            appendUtf8CodePoint(out, escapeMark);
        } else {
            appendUtf8CodePoint(out, u);
        }
    }
    return QByteArray(out.data(), static_cast<int>(out.size()));
}

// A UTF-16 or UTF-32 text, told by its byte order mark, as UTF-8; a
// surrogate without its partner reads as U+FFFD. False for any other text.
bool fromWideEncoding(const QByteArray& text, QByteArray* utf8)
{
    QTextCodec* codec = QTextCodec::codecForUtfText(text, nullptr);
    if (codec == nullptr || codec->mibEnum() == utf8Mib)
        return false;
    const QString decoded = codec->toUnicode(text);
    std::string out;
    out.reserve(static_cast<size_t>(decoded.size()));
    for (int i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        char32_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < decoded.size() && decoded[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(c, decoded[++i]);
        else if (c.isSurrogate())
            u = replacementCharacter;
        appendUtf8CodePoint(out, u);
    }
    *utf8 = QByteArray(out.data(), static_cast<int>(out.size()));
    return true;
}

} // namespace

YamlParserInput yamlParserInput(const QByteArray& text)
{
    QByteArray utf8;
    const QByteArray& source = fromWideEncoding(text, &utf8) ? utf8 : text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source.constData());
    const size_t size = static_cast<size_t>(source.size());
    if (firstToReplace(bytes, size) == size)
        return { source, false };
    return { replaced(bytes, size), true };
}

std::string_view restoreYamlText(std::string_view text, std::string& storage)
{
    if (text.find(escapeMarkLead) == std::string_view::npos)
        return text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    storage.clear();
    storage.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t u = 0;
        const int length = bytes[i] < 0x80 ? 0 : decodeUtf8(bytes, text.size(), i, &u);
        if (length == 0) {
            storage += text[i++];
            continue;
        }
        char32_t next = 0;
        const size_t after = i + static_cast<size_t>(length);
        const int nextLength = u == escapeMark && after < text.size()
            ? decodeUtf8(bytes, text.size(), after, &next)
            : 0;
        if (nextLength == 4 && (next == escapeMark || isReplaced(next - firstStandIn))) {
            appendUtf8CodePoint(storage, next == escapeMark ? escapeMark : next - firstStandIn);
            i = after + 4;
            continue;
        }
        storage.append(text.substr(i, static_cast<size_t>(length)));
        i = after;
    }
    return storage;
}
