#include "scan/quoted_output.h"

#include "core/never_destroyed.h"

#include <algorithm>

namespace {

// How much of a program's output is decoded at a time.
constexpr int decodedPieceBytes = 64 * 1024;

const QString& quotedFormat = neverDestroyed(QStringLiteral("\"%1\""));
const QString& oneLeftOutText = neverDestroyed(QStringLiteral("\u2026 (1 more character)"));
const QString& leftOutFormat = neverDestroyed(QStringLiteral("\u2026 (%1 more characters)"));

QString quoted(QStringView shown, qint64 leftOut)
{
    if (leftOut == 0)
        return quotedFormat.arg(shown);
    return quotedFormat.arg(shown) + (leftOut == 1 ? oneLeftOutText : leftOutFormat.arg(leftOut));
}

bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Where the piece that starts at begin ends: between two ASCII bytes, where
// decoding either side alone gives what decoding both together does (no
// sequence spans it, and no byte order mark starts after it); else at the
// end of the output.
int pieceEnd(const QByteArray& bytes, int begin)
{
    for (int at = begin + decodedPieceBytes; at < bytes.size(); ++at)
        if (isAscii(bytes[at - 1]) && isAscii(bytes[at]))
            return at;
    return bytes.size();
}

} // namespace

QString quoteOutput(QStringView output)
{
    // Counted in code points, so a cut never splits a surrogate pair.
    int kept = 0;
    int cut = -1;
    qint64 leftOut = 0;
    for (int i = 0; i < output.size(); ++i) {
        const bool pair = output[i].isHighSurrogate() && i + 1 < output.size()
            && output[i + 1].isLowSurrogate();
        if (kept < quotedOutputLimit)
            ++kept;
        else {
            if (cut < 0)
                cut = i;
            ++leftOut;
        }
        if (pair)
            ++i;
    }
    return quoted(cut < 0 ? output : output.left(cut), leftOut);
}

QString quoteProgramOutput(const QByteArray& output)
{
    // The first characters after the leading white space, and counts of what
    // follows them; white space at the end is trimmed once its end is known.
    QString head;
    int headPoints = 0;
    qint64 points = 0;
    qint64 trailingSpaces = 0;
    bool started = false;
    for (int begin = 0; begin < output.size();) {
        const int end = pieceEnd(output, begin);
        const QString text = QString::fromUtf8(output.constData() + begin, end - begin);
        begin = end;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const bool space = c.isSpace();
            if (!started && space)
                continue;
            started = true;
            const bool pair
                = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            ++points;
            trailingSpaces = space ? trailingSpaces + 1 : 0;
            if (headPoints < quotedOutputLimit) {
                head += c;
                if (pair)
                    head += text[i + 1];
                ++headPoints;
            }
            if (pair)
                ++i;
        }
    }
    // White space is one unit a character, so the trimmed end of a short
    // text is chopped off by units.
    const qint64 trimmedPoints = points - trailingSpaces;
    if (trimmedPoints < headPoints)
        head.chop(static_cast<int>(headPoints - trimmedPoints));
    return quoted(head, std::max<qint64>(trimmedPoints - quotedOutputLimit, 0));
}
