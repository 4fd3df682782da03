/*
 * Converts between percentages and dBm on one linear scale; truncating one way and rounding the
 * other means a round trip can shift a value.
 */
#include "core/level_scale.h"

#include <cmath>

qint32 percentToLevel(qint32 percentage)
{
    const double p = static_cast<double>(percentage);
    // 75 gives 37.5 - 100 = -62.5, truncated to -62.
    const double v = p / percentScale * levelSpan + levelMin;
    return static_cast<qint32>(std::trunc(v));
}

qint32 levelToPercent(qint32 level)
{
    double v = static_cast<double>(level);
    if (v < levelMin)
        v = levelMin;
    if (v > levelMax)
        v = levelMax;
    // -62 gives 38 / 50 * 100 = 76.
    const double p = (v - levelMin) / levelSpan * percentScale;
    // std::round rounds halves away from zero.
    const auto rounded = static_cast<qint32>(std::round(p));
    if (rounded < 0)
        return 0;
    if (rounded > 100)
        return 100;
    return rounded;
}

double levelFraction(qint32 level)
{
    double v = static_cast<double>(level);
    if (v < levelMin)
        v = levelMin;
    if (v > levelMax)
        v = levelMax;
    return (v - levelMin) / levelSpan;
}
