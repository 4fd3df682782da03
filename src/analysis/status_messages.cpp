#include "analysis/status_messages.h"

#include "platform/hooked_widget.h"

#include <QPainter>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyleOption>
#include <QTextDocument>

namespace {

// The margins of Qt's own message area, so a message sits where it always did.
constexpr int messageLeft = 6;
constexpr int messageRightMargin = 12;
constexpr int gapBeforeWidget = 2;

// The bar shows one line; breaks in outside text would otherwise be measured
// as something other than the spaces they are painted as.
QString oneLine(QString text)
{
    for (const QChar lineBreak : { QChar(QLatin1Char('\n')), QChar(QLatin1Char('\r')),
             QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator) })
        text.replace(lineBreak, QLatin1Char(' '));
    return text;
}

// Messages quote paths and outside text; a tool tip that Qt would take for
// rich text is escaped so it shows literally.
QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped()
        + QStringLiteral("</p>");
}

// While a message shows, the bar hides its normal widgets; what is left
// beside the message are the permanent ones and the size grip.
QWidgetList widgetsBesideMessage(const QStatusBar& bar)
{
    QWidgetList shown;
    for (QWidget* w : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&bar))
            shown.append(w);
    return shown;
}

bool messageIsCut(const QStatusBar& bar)
{
    return shownStatusMessage(bar) != oneLine(bar.currentMessage());
}

void refreshToolTip(QStatusBar& bar)
{
    bar.setToolTip(messageIsCut(bar) ? plainToolTip(bar.currentMessage()) : QString());
}

void paintStatusBar(
    QStatusBar& bar, QPaintEvent* event, const std::function<void(QPaintEvent*)>& base)
{
    if (bar.currentMessage().isEmpty()) {
        base(event);
        return;
    }
    // What Qt's bar paints while a message shows, with the message cut to fit.
    QPainter painter(&bar);
    QStyleOption panel;
    panel.initFrom(&bar);
    bar.style()->drawPrimitive(QStyle::PE_PanelStatusBar, &panel, &painter, &bar);
    for (QWidget* w : widgetsBesideMessage(bar)) {
        if (qobject_cast<QSizeGrip*>(w) != nullptr)
            continue;
        QStyleOption frame(0);
        frame.rect = w->geometry().adjusted(-2, -1, 2, 1);
        frame.palette = bar.palette();
        frame.state = QStyle::State_None;
        bar.style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, w);
    }
    painter.setPen(bar.palette().windowText().color());
    painter.drawText(statusMessageRect(bar),
        Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shownStatusMessage(bar));
}

bool onStatusBarEvent(QStatusBar& bar, QEvent* event, const std::function<bool(QEvent*)>& base)
{
    const bool taken = base(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::FontChange:
        // The widgets beside the message have moved or the bar has changed
        // size: the message may now be cut at another place, or not at all.
        refreshToolTip(bar);
        if (!bar.currentMessage().isEmpty())
            bar.update();
        break;
    default:
        break;
    }
    return taken;
}

} // namespace

QStatusBar* newMessageStatusBar(QWidget* parent)
{
    auto* bar = new HookedWidget<QStatusBar>(parent);
    bar->paintHook = [bar](QPaintEvent* event, const std::function<void(QPaintEvent*)>& base) {
        paintStatusBar(*bar, event, base);
    };
    bar->eventHook = [bar](QEvent* event, const std::function<bool(QEvent*)>& base) {
        return onStatusBarEvent(*bar, event, base);
    };
    QObject::connect(bar, &QStatusBar::messageChanged, bar, [bar] { refreshToolTip(*bar); });
    return bar;
}

QRect statusMessageRect(const QStatusBar& bar)
{
    int right = bar.width() - messageRightMargin;
    for (const QWidget* w : widgetsBesideMessage(bar)) {
        if (qobject_cast<const QSizeGrip*>(w) != nullptr)
            right = qMin(right, w->x());
        else
            right = qMin(right, w->x() - gapBeforeWidget);
    }
    return QRect(messageLeft, 0, qMax(0, right - messageLeft), bar.height());
}

QString shownStatusMessage(const QStatusBar& bar)
{
    return bar.fontMetrics().elidedText(
        oneLine(bar.currentMessage()), Qt::ElideRight, statusMessageRect(bar).width());
}
