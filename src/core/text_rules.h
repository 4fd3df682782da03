#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Text rules of the listings: white space is Unicode White_Space (which is
// what QChar::isSpace tests), lower-casing uses the simple case mapping of
// each code point.

// All of bytes as UTF-8 text. QString::fromUtf8(const QByteArray&) stops at
// the first NUL byte, which would drop the rest of a program's output.
QString textFromBytes(const QByteArray& bytes);
QStringView trimmedView(QStringView text);
QString toLowerSimple(QStringView text);
// A signed decimal integer that fits in 32 bits, nothing else.
bool parseInt32(QStringView field, qint32* value);
