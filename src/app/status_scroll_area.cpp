/*
 * Sizes a scrolling area after the wrapped text of its label. Layouts ask heightForWidth, sizeHint
 * goes through the same calculation, and heightBound caps the results.
 */
#include "app/status_scroll_area.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>

StatusScrollArea::StatusScrollArea(QLabel* label, QWidget* parent)
    : QScrollArea(parent)
    , Label(label)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // A word longer than the line (output without spaces) scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The label draws its own background; the area adds none.
    viewport()->setAutoFillBackground(false);
    setWidget(label);
    // Maximum lets the layout shrink the area below its hint but not grow it, and the flag makes
    // the layout ask for a height that fits the actual width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumHeight(heightBound());
}

int StatusScrollArea::heightBound() const
{
    const QMargins margins = Label->contentsMargins();
    return maximumLines * fontMetrics().lineSpacing() + margins.top() + margins.bottom()
        + 2 * Label->margin() + 2 * frameWidth();
}

bool StatusScrollArea::hasHeightForWidth() const
{
    return true;
}

int StatusScrollArea::heightForWidth(int width) const
{
    const int frames = 2 * frameWidth();
    const int inner = std::max(1, width - frames);
    // This is about the width of the longest piece that cannot wrap. If it is 300 and the inside
    // only 200, the label stays 300 wide, so its height is measured at 300 and room for the
    // horizontal scroll bar is added.
    const int widest = Label->minimumSizeHint().width();
    if (widest <= inner)
        return std::min(Label->heightForWidth(inner) + frames, heightBound());
    return std::min(
        Label->heightForWidth(widest) + frames + horizontalScrollBar()->sizeHint().height(),
        heightBound());
}

QSize StatusScrollArea::sizeHint() const
{
    const int width = std::min(Label->sizeHint().width(),
                          preferredCharacters * fontMetrics().averageCharWidth())
        + 2 * frameWidth();
    return { width, heightForWidth(width) };
}

QSize StatusScrollArea::minimumSizeHint() const
{
    const int width = std::min(Label->minimumSizeHint().width(),
                          minimumCharacters * fontMetrics().averageCharWidth())
        + 2 * frameWidth();
    // One visible line is enough, since the rest can be scrolled to.
    return { width, std::min(fontMetrics().lineSpacing() + 2 * frameWidth(), heightBound()) };
}

void StatusScrollArea::refit(QLabel* label)
{
    // The label's direct parent is the viewport, so the search climbs until it meets the area.
    for (QWidget* up = label->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = dynamic_cast<StatusScrollArea*>(up)) {
            area->updateGeometry();
            return;
        }
    }
}
