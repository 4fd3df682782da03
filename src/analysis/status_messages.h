#pragma once

class QRect;
class QStatusBar;
class QString;
class QWidget;

// The analysis tab's status bar. Qt's own bar paints a message in one piece
// and cuts off whatever does not fit, with no sign that anything is missing;
// this one ends such a message in "…" and makes the whole text its tool
// tip. Messages are shown with QStatusBar::showMessage as on any bar.
QStatusBar* newMessageStatusBar(QWidget* parent);
// Where the bar paints its message: from its left margin to just before the
// leftmost widget it shows beside the message.
QRect statusMessageRect(const QStatusBar& bar);
// The current message as the bar paints it: whole when it fits, else cut
// to end in "…".
QString shownStatusMessage(const QStatusBar& bar);
