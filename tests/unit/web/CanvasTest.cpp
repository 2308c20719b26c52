// SPDX-License-Identifier: MIT
// The browser's canvas where the reference pictures do not reach: slanted
// lines of a 1-pixel pen, and slanted lines far past the bitmap.
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels BlackPixels(const TBitmap& bitmap)
{
    Pixels black;
    for (int row = 0; row < bitmap.Height(); ++row)
        for (int column = 0; column < bitmap.Width(); ++column)
            if (bitmap.Pixel(column, row) == clBlack)
                black.insert({column, row});
    return black;
}

Pixels Line(TPoint from, TPoint to, int width = 1)
{
    TBitmap bitmap;
    bitmap.SetWidth(40);
    bitmap.SetHeight(40);
    bitmap.Canvas.Pen.Color = clWhite;
    bitmap.Canvas.Brush.Color = clWhite;
    bitmap.Canvas.Rectangle(0, 0, 40, 40);
    bitmap.Canvas.Pen.Color = clBlack;
    bitmap.Canvas.Pen.Width = width;
    bitmap.Canvas.MoveTo(from.X, from.Y);
    bitmap.Canvas.LineTo(to.X, to.Y);
    return BlackPixels(bitmap);
}

// One pixel a step along the longer side, from the end with the smaller
// coordinate there up to, not including, the other, each within half a
// pixel of the exact segment across it; the same pixels whichever way it
// runs.
TEST(WebCanvas, ThinSlantedLinesAreOnePixelAStepUpToTheLargerEnd)
{
    const struct {
        TPoint from, to;
    } cases[] = {{{2, 3}, {30, 10}}, {{30, 10}, {2, 3}}, {{5, 35}, {12, 4}}, {{3, 3}, {20, 20}}, {{20, 2}, {4, 9}}};
    for (const auto& c : cases) {
        const Pixels line = Line(c.from, c.to);
        const bool alongX = std::abs(c.to.X - c.from.X) >= std::abs(c.to.Y - c.from.Y);
        const TPoint start = (alongX ? c.from.X < c.to.X : c.from.Y < c.to.Y) ? c.from : c.to;
        const TPoint end = start == c.from ? c.to : c.from;
        const int steps = alongX ? std::abs(end.X - start.X) : std::abs(end.Y - start.Y);
        const auto where = [&] {
            return testing::Message() << "(" << c.from.X << "," << c.from.Y << ") to (" << c.to.X << "," << c.to.Y
                                      << ")";
        };
        EXPECT_EQ(int(line.size()), steps) << where();
        EXPECT_TRUE(line.count({start.X, start.Y})) << where() << ": the first end is not drawn";
        EXPECT_FALSE(line.count({end.X, end.Y})) << where() << ": the larger end is drawn";
        for (const auto& [column, row] : line) {
            const double along = alongX ? column : row, across = alongX ? row : column;
            const double t = (along - (alongX ? start.X : start.Y)) / steps;
            const double exact = (alongX ? start.Y : start.X) +
                                 t * ((alongX ? end.Y : end.X) - (alongX ? start.Y : start.X));
            EXPECT_LE(std::abs(across - exact), 0.5) << where() << ": pixel " << column << "," << row;
        }
        EXPECT_EQ(line, Line(c.to, c.from)) << where() << " drawn the other way";
    }
}

// Cut to the bitmap before they are stepped through or filled: drawn at
// once, and only where they cross it.
TEST(WebCanvas, SlantedLinesFarPastTheBitmapAreCutToIt)
{
    for (const int width : {1, 2, 3}) {
        const Pixels line = Line({-2000000000, 10}, {2000000000, 30}, width);
        std::set<int> columns;
        for (const auto& [column, row] : line) {
            EXPECT_GE(row, 20 - width) << "width " << width << ": pixel " << column << "," << row;
            EXPECT_LE(row, 20 + width) << "width " << width << ": pixel " << column << "," << row;
            columns.insert(column);
        }
        EXPECT_EQ(columns.size(), 40u) << "width " << width;
    }
}

}  // namespace
