#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The most characters of a program's output that one message quotes: enough
// to show what went wrong, while a program that fails with megabytes of
// output cannot flood the console or stretch the window.
inline constexpr int quotedOutputLimit = 2000;

// The output in double quotes. Output longer than quotedOutputLimit
// characters (Unicode code points) is cut there and followed by a marker that
// says how many characters were left out.
QString quoteOutput(QStringView output);

// A program's output read as UTF-8 text (textFromBytes), with white space
// around it trimmed (trimmedView), quoted as quoteOutput does. The text is
// decoded a piece at a time, so that megabytes of output never stand as
// text all at once.
QString quoteProgramOutput(const QByteArray& output);
