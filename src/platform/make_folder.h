#pragma once

#include <QString>

// Makes the one folder at path, whose parent is there already. Returns an
// empty text when a folder is at path afterwards (also one made meanwhile by
// someone else), else why not: the system's reason where it gives one, and
// what is in the way where something is ("it is not a folder but a file",
// "it is a link to a folder that does not exist").
QString makeFolder(const QString& path);
