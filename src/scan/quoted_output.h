#pragma once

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
