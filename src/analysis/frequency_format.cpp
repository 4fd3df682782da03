#include "analysis/frequency_format.h"

#include "analysis/analysis_scales.h"

namespace {

const char* const gigaFormat = "%.3f GHz";
const char* const megaFormat = "%.3f MHz";
const char* const kiloFormat = "%.3f kHz";
// Unsigned: a signed format would print frequencies of 2^63 Hz and above as
// negative numbers.
const char* const hertzFormat = "%llu Hz";
const char* const percentageFormat = "%.1f %%";

} // namespace

QString formatFrequency(quint64 frequency)
{
    if (frequency >= 1000000000ULL)
        return QString::asprintf(gigaFormat, static_cast<double>(frequency) / gigaScale);
    if (frequency >= 1000000ULL)
        return QString::asprintf(megaFormat, static_cast<double>(frequency) / unitScale);
    if (frequency >= 1000ULL)
        return QString::asprintf(kiloFormat, static_cast<double>(frequency) / kiloScale);
    return QString::asprintf(hertzFormat, static_cast<unsigned long long>(frequency));
}

QString formatPercentage(double percentage)
{
    return QString::asprintf(percentageFormat, percentage);
}
