#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

// Text rules of the listings: white space is Unicode White_Space (which is
// what QChar::isSpace tests), lower-casing uses the simple case mapping of
// each code point.

QStringView trimmedView(QStringView text);
// Splits at runs of white space; no empty fields.
QVector<QStringView> splitFields(QStringView text);
QString toLowerSimple(QStringView text);
// A signed decimal integer that fits in 32 bits, nothing else.
bool parseInt32(QStringView field, qint32* value);
