#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>

// The largest file the program reads whole (settings, analysis profile).
inline constexpr qint64 maxReadFileBytes = 1024 * 1024;

struct FileReadResult {
    QByteArray Bytes;
    // Nothing exists at the path (and every folder on the way could be
    // searched). A file that exists but cannot be opened is an error instead.
    bool Missing = false;
    Error Err;
};

// Reads the whole file at path when it is a regular file of at most
// maxReadFileBytes. Anything else (a folder, a device, a FIFO, a larger
// file, a file that cannot be opened or read) is an error with a message
// that names the path; nothing blocks and nothing is changed.
FileReadResult readRegularFile(const QString& path);
