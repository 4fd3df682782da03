/*
 * Formats numbers as text: integers in plain decimal, readings and fractions with three decimals,
 * so 0.5 reads 0.500.
 */
#include "core/texts.h"

#include "core/fixed_format.h"

QString formatInteger(qint64 value)
{
    return QString::number(value);
}

QString formatExtraValue(qint32 value)
{
    return QString::number(value);
}

QString formatReading(double value)
{
    return formatFixed(value, 3);
}

QString formatFraction(double value)
{
    return formatFixed(value, 3);
}
