#pragma once

#include <QString>

struct WholeFileResult;

// Where an export of the given name pattern goes now: the home directory
// and the pattern with the file time stamp inserted.
QString exportPath(const QString& home, const QString& pattern);
// Why an export to path failed, naming the file: what lies there instead
// of a regular file, or what the system said.
QString exportFailureText(const QString& path, const WholeFileResult& result);
