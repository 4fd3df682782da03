#pragma once

#include <QtGlobal>

// Numbers that several parts of the analysis tool share. Levels are dBm,
// frequencies Hz.

// The range and optional-value entries are in MHz.
inline constexpr double unitScale = 1000000.0;
inline constexpr double kiloScale = 1000.0;
inline constexpr double gigaScale = 1000000000.0;

// The level range of the waterfall's colour ramp and of the peak bars.
inline constexpr double plotLevelFloor = -100.0;
inline constexpr double plotLevelCeiling = -40.0;

// How far a sweep's highest level must stand above its mean before it is a
// finding; also how far a channel's average network level may lie from its
// peak before the deviation message shows.
inline constexpr double excessThreshold = 15.0;

// The occupancy threshold of the status line when there is no profile.
inline constexpr double defaultLevelThreshold = -80.0;
