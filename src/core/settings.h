#pragma once

#include <QString>

inline constexpr qint32 defaultIntervalMs = 3000;
inline constexpr qint32 minimumIntervalMs = 1000;

// The persisted user settings.
struct Settings {
    QString Interface;                   // empty = automatic
    qint32 IntervalMs = defaultIntervalMs;
};

// A period below one second is replaced by the default, not by the minimum.
inline qint32 normalisedInterval(qint32 ms)
{
    return ms < minimumIntervalMs ? defaultIntervalMs : ms;
}
