#include "core/fixed_format.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A sign, the 309 integer digits of the largest double and the point; the
// decimals come on top.
constexpr int fixedTextRoom = 1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1;

} // namespace

QString formatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    const int places = decimals > 0 ? decimals : 0;
    QVarLengthArray<char, fixedTextRoom + 16> text(fixedTextRoom + places);
    const std::to_chars_result written = std::to_chars(
        text.data(), text.data() + text.size(), value, std::chars_format::fixed, places);
    if (written.ec != std::errc())
        return QString();
    return QString::fromLatin1(text.data(), static_cast<int>(written.ptr - text.data()));
}
