#pragma once

#include <QString>

// The text that C's printf gives for "%.<decimals>f" in the C locale: the
// exact binary value rounded to the nearest text, a tie to the even digit,
// and a negative zero keeps its sign. It never depends on the user's locale,
// which start-up adopts, so snprintf cannot stand in for it; Qt's own number
// texts round ties away from zero and drop the sign of a negative zero.
// Infinities read "inf" and "-inf". Every NaN reads "nan": the sign bit that
// 0/0 leaves on common hardware means nothing to a reader, and printf would
// show it as "-nan".
QString formatFixed(double value, int decimals);
