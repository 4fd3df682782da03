#include "scan/quoted_output.h"

#include "core/never_destroyed.h"

namespace {

const QString& quotedFormat = neverDestroyed(QStringLiteral("\"%1\""));
const QString& oneLeftOutText = neverDestroyed(QStringLiteral("\u2026 (1 more character)"));
const QString& leftOutFormat = neverDestroyed(QStringLiteral("\u2026 (%1 more characters)"));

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
    if (cut < 0)
        return quotedFormat.arg(output);
    const QString marker = leftOut == 1 ? oneLeftOutText : leftOutFormat.arg(leftOut);
    return quotedFormat.arg(output.left(cut)) + marker;
}
