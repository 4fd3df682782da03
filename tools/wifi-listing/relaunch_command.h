#pragma once

#include <QStringList>

// Reads a relaunch command line: single-quoted words separated by spaces, a
// quote inside a word written twice. The first word is the program, the rest
// its arguments. False when the text is not in that form.
bool parseRelaunchCommand(const QString& text, QStringList* words);
