#pragma once

// The texts that the round trips of the YAML files put each UTF-16 code unit
// in, what each must read back as, and how a failure shows them.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

struct CodeUnitText {
    QString Written;
    QString Read;
};

// A layout writes a character differently by where it stands in a text:
// alone, between letters (where the compact layout may write it plain),
// after a colon inside a plain text, and between backslashes (which the
// compact layout writes in single quotes).
inline constexpr int placesInText = 4;

// piece, which reads back as read, in the first places of the list above.
inline QVector<CodeUnitText> textsHolding(
    const QString& piece, const QString& read, int places = placesInText)
{
    static const char* const around[placesInText][2]
        = { { "", "" }, { "a", "b" }, { "a:", "b" }, { "\\", "\\" } };
    QVector<CodeUnitText> texts;
    for (int i = 0; i < places; ++i) {
        const QString head = QString::fromLatin1(around[i][0]);
        const QString tail = QString::fromLatin1(around[i][1]);
        texts.append({ head + piece + tail, head + read + tail });
    }
    return texts;
}

// A surrogate without its partner stands for no character: it reads back as
// the replacement character.
inline QVector<CodeUnitText> textsHolding(char16_t unit, int places = placesInText)
{
    const QChar written(unit);
    return textsHolding(written, written.isSurrogate() ? QChar(0xfffd) : written, places);
}

// Every kind of valid surrogate pair: each high surrogate with the lowest
// and the highest low one, and each low surrogate after the lowest and the
// highest high one, from U+10000 to U+10FFFF.
inline QStringList surrogatePairs()
{
    const auto pair = [](char16_t high, char16_t low) {
        const QChar units[] = { QChar(high), QChar(low) };
        return QString(units, 2);
    };
    QStringList pairs;
    for (char16_t high = 0xd800; high <= 0xdbff; ++high) {
        pairs.append(pair(high, 0xdc00));
        pairs.append(pair(high, 0xdfff));
    }
    for (char16_t low = 0xdc00; low <= 0xdfff; ++low) {
        pairs.append(pair(0xd800, low));
        pairs.append(pair(0xdbff, low));
    }
    return pairs;
}

// "U+0061 U+D800 U+0062".
inline QString codeUnitsOf(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("an empty text");
    QStringList units;
    for (const QChar c : text)
        units.append(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    return units.join(QLatin1Char(' '));
}

// Printable ASCII as it is, every other code unit as \uNNNN, in quotes.
inline QString escapedText(const QString& text)
{
    QString escaped = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            escaped += c;
        else
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return escaped + QLatin1Char('"');
}

// Printable ASCII as it is, a line feed as \n, every other byte as \xNN.
inline QString bytesOf(const QByteArray& bytes)
{
    QString text;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x20 && u < 0x7f)
            text += QLatin1Char(b);
        else if (u == '\n')
            text += QStringLiteral("\\n");
        else
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// The failures of a round trip over many texts: how many, and the first few
// in full.
struct ReadBackFailures {
    static constexpr int shown = 3;
    int Count = 0;
    QStringList First;
    void add(const QString& failure)
    {
        if (failure.isEmpty())
            return;
        ++Count;
        if (First.size() < shown)
            First.append(failure);
    }
    QString summary() const
    {
        return QStringLiteral("%1 texts do not read back, among them:\n").arg(Count)
            + First.join(QLatin1Char('\n'));
    }
};
