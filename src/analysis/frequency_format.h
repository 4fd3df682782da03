#pragma once

#include <QString>
#include <QtGlobal>

// The display text of a frequency in Hz: GHz, MHz, kHz or Hz.
QString formatFrequency(quint64 frequency);
// A share already multiplied by 100, as a percentage text.
QString formatPercentage(double percentage);
