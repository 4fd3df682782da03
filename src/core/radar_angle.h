#pragma once

// Radar and meter angles are in degrees: fullCircle is one turn, and an
// angle a is a * radianScale / radianDivisor radians.
inline constexpr double fullCircle = 360.0;
inline constexpr double radianScale = 3.14159265358979323846;
inline constexpr double radianDivisor = 180.0;
