/*
 * Trims, lower-cases and parses text by rules that do not depend on the user's locale. The
 * functions share no state.
 */
#include "core/text_rules.h"

#include <limits>

namespace {

// Qt's QChar::toLower leaves a letter alone when its full lower-case form
// is more than one character. Of the letters Qt knows, only U+0130 (capital
// I with dot above) has a simple lower-case mapping of its own, U+0069, that
// Qt therefore misses.
constexpr char16_t capitalIWithDotAbove = 0x0130;
constexpr char16_t smallI = 0x0069;

QChar lowerSimple(QChar c)
{
    return c.unicode() == capitalIWithDotAbove ? QChar(smallI) : c.toLower();
}

} // namespace

QString textFromBytes(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].isSpace())
        ++begin;
    while (end > begin && text[end - 1].isSpace())
        --end;
    // The result points into the caller's text, so it must not outlive it; text of only white
    // space gives an empty view.
    return text.mid(begin, end - begin);
}

QString toLowerSimple(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A valid pair is mapped as one code point and its second half is skipped. An unpaired
        // surrogate falls through to the last branch and is handled as a single unit.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, text[i + 1]));
            out.append(QChar::highSurrogate(lower));
            out.append(QChar::lowSurrogate(lower));
            ++i;
        } else if (c.unicode() < 0x80) {
            const char16_t u = c.unicode();
            // ASCII capitals lie 32 below their small letters: 'A' is 65 and 'a' is 97.
            out.append(QChar(u >= 'A' && u <= 'Z' ? u + 32 : u));
        } else {
            out.append(lowerSimple(c));
        }
    }
    return out;
}

bool parseInt32(QStringView field, qint32* value)
{
    const qsizetype n = field.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (field[i] == QLatin1Char('+') || field[i] == QLatin1Char('-'))) {
        negative = field[i] == QLatin1Char('-');
        ++i;
    }
    // An empty field and a lone sign both end here.
    if (i == n)
        return false;
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const char16_t u = field[i].unicode();
        if (u < '0' || u > '9')
            return false;
        magnitude = magnitude * 10 + (u - '0');
        // The limit is 2147483648, one above the largest qint32, because -2147483648 is valid.
        // Checking after each digit also keeps the 64-bit magnitude from overflowing on long
        // input.
        if (magnitude > static_cast<qint64>(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    const qint64 signedValue = negative ? -magnitude : magnitude;
    // Rejects 2147483648 without a minus sign; value is written only on success.
    if (signedValue > std::numeric_limits<qint32>::max())
        return false;
    *value = static_cast<qint32>(signedValue);
    return true;
}
