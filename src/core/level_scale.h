#pragma once

#include <QtGlobal>

// The listing reports signal quality as a percentage; the views work in dBm.
// The scale is linear: 0 % is levelMin, 100 % is levelMin + levelSpan.
inline constexpr double levelMin = -100.0;
inline constexpr double levelMax = -50.0;
inline constexpr double levelSpan = 50.0;
inline constexpr double percentScale = 100.0;

// Truncates toward zero; the percentage is not clamped.
qint32 percentToLevel(qint32 percentage);
// Clamps to the scale, rounds halves away from zero; always 0..100.
qint32 levelToPercent(qint32 level);
// (level clamped to the scale - levelMin) / levelSpan, from 0 to 1.
double levelFraction(qint32 level);
