#pragma once

#include <QString>

// The text that C's printf gives for "%.<decimals>f" in the C locale: the
// exact binary value rounded to the nearest text, a tie to the even digit,
// and a negative zero keeps its sign. It never depends on the user's locale,
// which start-up sets, so snprintf cannot stand in for it; Qt's own number
// texts round ties away from zero and drop the sign of a negative zero.
// Infinities read "inf" and "-inf"; every NaN reads "nan", whatever its sign
// bit, as Qt showed it before (printf would show the sign of a NaN that an
// operation such as 0/0 yields).
QString formatFixed(double value, int decimals);
