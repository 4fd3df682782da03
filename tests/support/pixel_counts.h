#pragma once

// Counting pixels of a picture, for tests that check what a screen shows
// without pinning every pixel.

#include <QColor>
#include <QImage>

// Pixels of exactly this opaque colour.
inline int pixelsOf(const QImage& image, const QColor& colour)
{
    const QRgb wanted = colour.rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == wanted ? 1 : 0;
    return count;
}

// Pixels with much red, less green and no blue: the channel load view's
// translucent orange bars over its dark background.
inline int orangePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) > 60 && qRed(p) > qGreen(p) && qBlue(p) < 16 ? 1 : 0;
        }
    return count;
}
