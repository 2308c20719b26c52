// SPDX-License-Identifier: MIT
#pragma once
// Reading a picture's pixels as 0xRRGGBB.

#include <QImage>

inline QRgb RgbAt(const QImage& image, int column, int row) { return image.pixel(column, row) & 0xFFFFFF; }

inline bool AllWhite(const QImage& image)
{
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (RgbAt(image, column, row) != 0xFFFFFF)
                return false;
    return true;
}

// The colour somewhere on the 3-by-3 pixels around a point: for slanted
// lines, whose pixels a rounding may move by one.
inline bool ColourNear(const QImage& image, int column, int row, QRgb colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (RgbAt(image, column + dx, row + dy) == colour)
                return true;
    return false;
}
