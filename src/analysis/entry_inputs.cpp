/*
 * Turns the MHz text of the tab's line edits into whole Hz, and Hz back into such text. A reader
 * passes the trimmed text to parseMhz, which splits it into digits, decimals and exponent and
 * leaves the scaling to scaledDigits. The resulting problem becomes a message through entryError,
 * except where the optional value has a rule of its own. Reading stops at the first entry that
 * fails.
 */
#include "analysis/analysis_scales.h"
#include "analysis/analysis_tab.h"
#include "analysis/analysis_texts.h"
#include "analysis/band_grid.h"

#include <QLineEdit>
#include <limits>

// The range and optional-value entries hold MHz in the C locale: digits with
// an optional point and exponent, whatever the user's locale. The Hz come
// from the decimal digits themselves, not from a binary floating-point
// product, so every value that formatEntry shows reads back exactly, up to
// the largest unsigned 64-bit number.

namespace {

constexpr quint64 hzPerMhz = static_cast<quint64>(unitScale);
// The power of ten from MHz to Hz. It must agree with hzPerMhz, since formatEntry pads the
// remainder of that division to this many places.
constexpr int mhzDecimals = 6;
constexpr int maxHzDigits = 20; // 18446744073709551615
// Exponents beyond this make every value zero or too large anyway.
constexpr int exponentClamp = 100000;
// An error quotes this many characters of an entry at most, so a long entry
// cannot push its message past the status bar's width.
constexpr int shownEntryLength = 8;

enum class EntryProblem { None, Empty, NotNumber, NotFinite, Negative, TooLarge };

// Hz counts only when Problem is None; a number that is too large leaves it at 0 with Positive
// set.
struct ParsedEntry {
    quint64 Hz = 0;
    bool Positive = false; // the number itself is above 0, even below 1 Hz
    EntryProblem Problem = EntryProblem::None;
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Asked only once an entry has failed to parse as a number, so it merely chooses between two
// messages.
bool isNonFiniteWord(const QString& text)
{
    QString word = text.toLower();
    if (word.startsWith(QLatin1Char('+')) || word.startsWith(QLatin1Char('-')))
        word.remove(0, 1);
    return word == QLatin1String("inf") || word == QLatin1String("infinity")
        || word == QLatin1String("nan");
}

// digits x 10^shift, truncated; false when it does not fit in 64 bits.
bool scaledDigits(QString digits, int shift, quint64* hz)
{
    // Digits below 1 Hz are cut off, not rounded: 1.2345678 MHz arrives as 12345678 with shift -1
    // and gives 1234567 Hz.
    if (shift < 0) {
        if (-shift >= digits.size()) {
            *hz = 0;
            return true;
        }
        digits.chop(-shift);
        shift = 0;
    }
    // Tested before the zeros are appended, so a huge exponent never builds a huge string. The
    // count is meaningful only because the caller has stripped leading zeros.
    if (digits.size() + shift > maxHzDigits)
        return false;
    digits += QString(shift, QLatin1Char('0'));
    quint64 value = 0;
    for (const QChar c : qAsConst(digits)) {
        const quint64 digit = static_cast<quint64>(c.unicode() - '0');
        // Tested before multiplying, as the product itself could wrap. After 1844674407370955161,
        // a digit 5 still passes and gives the maximum, while a 6 is refused.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    *hz = value;
    return true;
}

// For "2.4e3" the digits are 24 with 1 decimal and exponent 3, so the shift is 3 - 1 + 6 = 8 and
// the result 2400000000 Hz.
ParsedEntry parseMhz(const QString& text)
{
    ParsedEntry result;
    if (text.isEmpty()) {
        result.Problem = EntryProblem::Empty;
        return result;
    }
    int i = 0;
    const int n = text.size();
    bool negative = false;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))
        negative = text[i++] == QLatin1Char('-');
    QString digits;
    int decimals = 0;
    for (; i < n && isDigit(text[i]); ++i)
        digits += text[i];
    if (i < n && text[i] == QLatin1Char('.')) {
        for (++i; i < n && isDigit(text[i]); ++i, ++decimals)
            digits += text[i];
    }
    int exponent = 0;
    bool exponentOk = true;
    if (!digits.isEmpty() && i < n
        && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            exponentNegative = text[i++] == QLatin1Char('-');
        exponentOk = i < n && isDigit(text[i]);
        // Clamping at each digit keeps the int from overflowing however long the exponent is.
        for (; i < n && isDigit(text[i]); ++i)
            exponent = qMin(exponent * 10 + (text[i].unicode() - '0'), exponentClamp);
        if (exponentNegative)
            exponent = -exponent;
    }
    // Refuses an entry without digits, such as ".", an exponent without digits, such as "5e", and
    // text left over, as in "5 MHz". Both ".5" and "5." pass.
    if (digits.isEmpty() || !exponentOk || i != n) {
        result.Problem = isNonFiniteWord(text) ? EntryProblem::NotFinite : EntryProblem::NotNumber;
        return result;
    }

    // Does not touch the count of decimals, so "0.5" becomes digit 5 with shift 5, still 500000
    // Hz.
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return result; // zero, whatever its sign
    if (negative) {
        result.Problem = EntryProblem::Negative;
        return result;
    }
    // Set before scaling, because 0.0000001 MHz is positive although it truncates to 0 Hz.
    result.Positive = true;
    if (!scaledDigits(digits, exponent - decimals + mhzDecimals, &result.Hz))
        result.Problem = EntryProblem::TooLarge;
    return result;
}

QString shownEntry(const QString& text)
{
    if (text.size() <= shownEntryLength)
        return text;
    int length = shownEntryLength;
    // Half a surrogate pair would show as a broken character.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

Error entryError(EntryProblem problem, const QString& name, const QString& text)
{
    const QString shown = shownEntry(text);
    switch (problem) {
    case EntryProblem::None:
        return Error::none();
    case EntryProblem::Empty:
        return Error::of(entryEmptyFormat.arg(name));
    case EntryProblem::NotNumber:
        return Error::of(entryNotNumberFormat.arg(name, shown));
    case EntryProblem::NotFinite:
        return Error::of(entryNotFiniteFormat.arg(name, shown));
    case EntryProblem::Negative:
        return Error::of(entryNegativeFormat.arg(name, shown));
    case EntryProblem::TooLarge:
        return Error::of(entryTooLargeFormat.arg(name, shown));
    }
    return Error::none();
}

// A missing edit reads like an empty one.
QString entryText(const QLineEdit* edit)
{
    return edit != nullptr ? edit->text().trimmed() : QString();
}

} // namespace

QString formatEntry(quint64 hz)
{
    QString text = QString::number(hz / hzPerMhz);
    const quint64 fraction = hz % hzPerMhz;
    if (fraction == 0)
        return text;
    // The zero padding keeps the place value: 2412000050 Hz leaves 50, padded to 000050, and shows
    // as 2412.00005. The fraction is not 0 here, so the loop below stops at a digit.
    QString decimals = QStringLiteral("%1").arg(fraction, mhzDecimals, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return text + QLatin1Char('.') + decimals;
}

// Zero passes, and the two ends are not compared with each other.
RangeInputs readRangeInputs(AnalysisTab& tab)
{
    const QString startText = entryText(tab.RangeStartEdit);
    const ParsedEntry start = parseMhz(startText);
    if (start.Problem != EntryProblem::None)
        return { 0, 0, entryError(start.Problem, rangeStartEntryName, startText) };
    const QString endText = entryText(tab.RangeEndEdit);
    const ParsedEntry end = parseMhz(endText);
    if (end.Problem != EntryProblem::None)
        return { 0, 0, entryError(end.Problem, rangeEndEntryName, endText) };
    return { start.Hz, end.Hz, Error::none() };
}

OptionalValueInput readOptionalValueInput(AnalysisTab& tab)
{
    const QString text = entryText(tab.OptionalValueEdit);
    const ParsedEntry value = parseMhz(text);
    // An empty entry is allowed and yields 0 without an error.
    if (value.Problem == EntryProblem::Empty)
        return { 0, Error::none() };
    if (value.Problem == EntryProblem::NotNumber || value.Problem == EntryProblem::NotFinite)
        return { 0, entryError(value.Problem, optionalValueEntryName, text) };
    // Comes before the general check so that a negative entry gets the same message as zero. A
    // number that is too large is positive and goes on to the check below.
    if (!value.Positive)
        return { 0,
            Error::of(entryNotPositiveFormat.arg(optionalValueEntryName, shownEntry(text))) };
    if (value.Problem != EntryProblem::None)
        return { 0, entryError(value.Problem, optionalValueEntryName, text) };
    return { value.Hz, Error::none() };
}
