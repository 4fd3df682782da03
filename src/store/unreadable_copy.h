#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>

// A file that the program could not read in full is kept beside itself
// before a save replaces it: under its name with this after it, and a
// number after that while earlier copies of other texts hold the names.
inline const QString unreadableCopySuffix = QStringLiteral(".unreadable");
inline constexpr int maxUnreadableCopies = 100;

// Keeps bytes, the whole text of the file at path, in a copy beside it and
// logs the copy's name; a copy that holds the same bytes already is kept
// as it is. The copy is written as every file of the program is, so a pipe
// or a device at its name is refused and left alone, and never is an
// earlier copy overwritten. When no copy could be kept, the error is
// failedFormat with path and why, and path must not be replaced.
Error keepUnreadableCopy(const QString& path, const QByteArray& bytes, const QString& failedFormat);
