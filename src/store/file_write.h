#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <optional>

// How the program's own files and folders are created: folders 0755, files
// 0644, whatever the process's umask says.
inline constexpr QFileDevice::Permissions folderPermissions = QFileDevice::ReadOwner
    | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
    | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::ExeOther;
inline constexpr QFileDevice::Permissions filePermissions = QFileDevice::ReadOwner
    | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
    | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Creates folder with all missing parents, each new one with
// folderPermissions. Succeeds when the folder exists afterwards.
Error createFolder(const QString& folder);

// How writing a file whole went, step by step, so each caller can say it in
// its own words.
struct WholeFileResult {
    enum Step { Done, Refused, Create, Write };
    Step Failed = Done;
    // Refused: what lies at the path ("a pipe"); else the system's reason.
    QString Detail;
    explicit operator bool() const { return Failed != Done; }
};

// Writes into the device; returns the first write error, or an empty text.
using WholeFileBody = std::function<QString(QIODevice& file)>;

// Writes what body writes into a temporary file beside path and, once all
// of it is there, puts it in path's place; so the file is there whole or
// not at all, and a failure leaves nothing behind. A link at path is
// followed. Whatever is not a regular file at path is refused and left as
// it is. An existing file keeps its permissions; a new one gets
// newFilePermissions, or when none are given those of a plain create.
WholeFileResult writeWholeFile(const QString& path, const WholeFileBody& body,
    std::optional<QFileDevice::Permissions> newFilePermissions);
WholeFileResult writeWholeFile(const QString& path, const QByteArray& bytes,
    std::optional<QFileDevice::Permissions> newFilePermissions);

// Replaces the file at path whole with bytes, so a reader never sees a torn
// file. An existing file keeps its permissions; a new one gets
// filePermissions. A failure is failedFormat with the path and the reason.
Error writeFileAtomically(
    const QString& path, const QByteArray& bytes, const QString& failedFormat);
