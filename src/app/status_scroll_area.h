#pragma once

#include <QScrollArea>

class QLabel;

// Holds a word-wrapped label and is as tall as its text, up to a bound in
// lines; a longer text scrolls inside the area, so that no message can push
// the rest of the page out of the window.
class StatusScrollArea : public QScrollArea {
public:
    static constexpr int maximumLines = 8;
    // Widths, in average characters, that the area asks for and needs.
    static constexpr int preferredCharacters = 80;
    static constexpr int minimumCharacters = 20;

    StatusScrollArea(QLabel* label, QWidget* parent);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Call after the label's text has changed, so that the area's height
    // follows it.
    static void refit(QLabel* label);

private:
    int heightBound() const;

    QLabel* Label;
};
