#pragma once

// Shared by the radar and the signal meter so that both place a network at
// the same relative distance for the same level.

// The radar's radius as a share of the widget's smaller side.
inline constexpr double radarRadiusFactor = 0.45;

// A dot's distance from the centre is (0.1 + blipDistanceSpan * fraction) of
// the radius, so the strongest signal still lands inside the outer ring.
inline constexpr double blipDistanceSpan = 0.8;
