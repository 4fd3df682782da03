#pragma once

// Small fixture shared by the channel view tests.

#include "core/network.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>
#include <memory>

// The channel numbers each band's views must show under their slots, in order.
inline const QStringList channelNumbers24 { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
    "12", "13", "14" };
inline const QStringList channelNumbers5 { "36", "40", "44", "48", "52", "56", "60", "64", "100",
    "104", "108", "112", "116", "132", "136", "140", "149", "153", "157", "161", "165" };

inline NetworkRef makeNetwork(const QString& ssid, qint32 level, qint32 channel,
    const QString& bssid = QStringLiteral("00:11:22:33:44:55"))
{
    auto net = std::make_shared<Network>();
    net->Ssid = ssid;
    net->Bssid = bssid;
    net->Level = level;
    net->Channel = channel;
    return net;
}

// The text a reader sees when Qt renders the tip as rich text.
inline QString renderedText(const QString& tip)
{
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}

inline QStringList renderedLines(const QString& tip)
{
    return renderedText(tip).split(QLatin1Char('\n'));
}

inline QImage render(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xffffffu;
}

// Whether any pixel of the rectangle differs from the background.
inline bool anyInk(const QImage& image, const QRect& area, QRgb background)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (rgbAt(image, x, y) != (background & 0xffffffu))
                return true;
    return false;
}

// The smallest rectangle holding every pixel of the area that differs from
// the background.
inline QRect inkBounds(const QImage& image, const QRect& area, QRgb background)
{
    QRect bounds;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (rgbAt(image, x, y) != (background & 0xffffffu))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline QFont pixelFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

// Whether the image shows exactly this text at this place: the glyphs drawn
// alone on the background must match the image pixel for pixel in the
// text's box, so a missing, moved or overdrawn label fails.
inline bool showsText(const QImage& image, const QFont& font, const QPoint& baseline,
    const QString& text, QRgb pen, QRgb background)
{
    QImage alone(image.size(), QImage::Format_RGB32);
    alone.fill(background);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(QColor(pen));
        painter.drawText(baseline, text);
    }
    const QFontMetrics fm(font);
    const QRect box(
        baseline.x(), baseline.y() - fm.ascent(), fm.horizontalAdvance(text), fm.height());
    if (!image.rect().contains(box) || !anyInk(alone, box, background))
        return false;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (rgbAt(image, x, y) != rgbAt(alone, x, y))
                return false;
    return true;
}

// The label Qt shows tool tips in, while one is shown.
inline QLabel* shownToolTipLabel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    return nullptr;
}
