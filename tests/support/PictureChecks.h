// SPDX-License-Identifier: MIT
#pragma once
// Reading a bitmap's pixels as 0xRRGGBB, as the scene's colours are written.

#include "Pixels.h"
#include "platform/Graphics.h"

#include <cstdint>

using Rgb = std::uint32_t;

// NoPixel outside the picture, which matches no colour.
inline Rgb RgbAt(const TBitmap& bitmap, int column, int row)
{
    const TColor colour = bitmap.Pixel(column, row);
    if (colour == NoPixel)
        return NoPixel;
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

inline Pixels PixelsOf(const TBitmap& bitmap)
{
    Pixels pixels{bitmap.Width(), bitmap.Height(), {}};
    for (int row = 0; row < bitmap.Height(); ++row)
        for (int column = 0; column < bitmap.Width(); ++column)
            pixels.rgb.push_back(RgbAt(bitmap, column, row));
    return pixels;
}

inline bool AllWhite(const Pixels& pixels)
{
    for (Rgb colour : pixels.rgb)
        if (colour != 0xFFFFFF)
            return false;
    return true;
}

inline bool AllWhite(const TBitmap& bitmap) { return AllWhite(PixelsOf(bitmap)); }

// The colour somewhere on the 3-by-3 pixels around a point: for slanted
// lines, whose pixels a rounding may move by one.
inline bool ColourNear(const TBitmap& bitmap, int column, int row, Rgb colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (RgbAt(bitmap, column + dx, row + dy) == colour)
                return true;
    return false;
}
