#pragma once

#include <QString>

// Writes one diagnostic line to standard error, with the local date and time
// in front. Safe to call from any thread; lines never interleave.
void logLine(const QString& message);
