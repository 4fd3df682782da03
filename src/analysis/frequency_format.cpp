#include "analysis/frequency_format.h"

#include "analysis/analysis_scales.h"
#include "core/fixed_format.h"

namespace {

// GHz, MHz and kHz show three decimals, percentages one, as printf's "%.3f"
// and "%.1f" would.
constexpr int scaledFrequencyDecimals = 3;
const QString gigaUnit = QStringLiteral(" GHz");
const QString megaUnit = QStringLiteral(" MHz");
const QString kiloUnit = QStringLiteral(" kHz");
// Unsigned: a signed format would print frequencies of 2^63 Hz and above as
// negative numbers.
const char* const hertzFormat = "%llu Hz";
constexpr int percentageDecimals = 1;
const QString percentUnit = QStringLiteral(" %");

} // namespace

QString formatFrequency(quint64 frequency)
{
    const double hz = static_cast<double>(frequency);
    if (frequency >= 1000000000ULL)
        return formatFixed(hz / gigaScale, scaledFrequencyDecimals) + gigaUnit;
    if (frequency >= 1000000ULL)
        return formatFixed(hz / unitScale, scaledFrequencyDecimals) + megaUnit;
    if (frequency >= 1000ULL)
        return formatFixed(hz / kiloScale, scaledFrequencyDecimals) + kiloUnit;
    return QString::asprintf(hertzFormat, static_cast<unsigned long long>(frequency));
}

QString formatPercentage(double percentage)
{
    return formatFixed(percentage, percentageDecimals) + percentUnit;
}
