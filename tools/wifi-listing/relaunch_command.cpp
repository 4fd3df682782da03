/*
 * Scans the text once from left to right with a single cursor, and writes to words only after the
 * whole text has been accepted.
 */
#include "relaunch_command.h"

bool parseRelaunchCommand(const QString& text, QStringList* words)
{
    const QChar quote = QLatin1Char('\'');
    QStringList result;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (text[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        if (text[i] != quote)
            return false;
        QString word;
        ++i;
        for (;;) {
            if (i >= n)
                return false;
            if (text[i] == quote) {
                // Tested before the closing quote: 'it''s' is one word, it's.
                if (i + 1 < n && text[i + 1] == quote) {
                    word.append(quote);
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            word.append(text[i++]);
        }
        // Words may not touch: 'a'x is refused.
        if (i < n && text[i] != QLatin1Char(' '))
            return false;
        result.append(word);
    }
    // Only the program name must be non-empty; '' is a valid argument.
    if (result.isEmpty() || result.front().isEmpty())
        return false;
    *words = result;
    return true;
}
