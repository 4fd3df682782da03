#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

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
// Replaces the file at path whole with bytes, so a reader never sees a torn
// file. An existing file keeps its permissions; a new one gets
// filePermissions. A failure is failedFormat with the path and the reason.
Error writeFileAtomically(
    const QString& path, const QByteArray& bytes, const QString& failedFormat);
