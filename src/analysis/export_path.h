#pragma once

#include <QString>

// Where an export of the given name pattern goes now: the home directory
// and the pattern with the file time stamp inserted.
QString exportPath(const QString& home, const QString& pattern);
