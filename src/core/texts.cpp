#include "core/texts.h"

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
    return QString::number(value, 'f', 3);
}

QString formatFraction(double value)
{
    return QString::number(value, 'f', 3);
}
