// SPDX-License-Identifier: MIT
// The canvas's calls and the bitmap's size, the same on every backend; the
// backend paints (platform/<backend>/Graphics.cpp).
#include "platform/Graphics.h"

#include <algorithm>
#include <cstdint>
#include <utility>

void TCanvas::MoveTo(int x, int y)
{
    if (Trace)
        Trace->push_back({.Kind = TCanvasCall::TKind::MoveTo, .X = x, .Y = y});
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y)
{
    if (Trace)
        Trace->push_back({.Kind = TCanvasCall::TKind::LineTo, .X = x, .Y = y});
    if (bitmap_.HasPixels())
        PaintLine(penPos_, {x, y});
    penPos_ = {x, y};
    bitmap_.Changed();
}

TPoint TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (Trace)
        Trace->push_back({.Kind = TCanvasCall::TKind::TextOut, .X = x, .Y = y, .Text = text});
    const TPoint box = TextExtent(text);
    // Text well away from the picture is not painted: its box could reach
    // past the end of the Integer range, where the toolkits' rectangles overflow.
    const std::int64_t width = box.X, height = box.Y;
    const bool nearPicture = x + width + height > 0 && x - height < bitmap_.Width() && y + 2 * height > 0 &&
                             y - height < bitmap_.Height();
    if (bitmap_.HasPixels() && nearPicture)
        PaintText(x, y, text);
    // Past the end of the Integer range the pen's place wraps round; no caller reads it there.
    penPos_ = {static_cast<int>(std::int64_t(x) + box.X), y};
    bitmap_.Changed();
    return box;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (Trace)
        Trace->push_back({.Kind = TCanvasCall::TKind::Rectangle, .X = x1, .Y = y1, .X2 = x2, .Y2 = y2});
    if (bitmap_.HasPixels())
        PaintRectangle(x1, y1, x2, y2);
    bitmap_.Changed();
}

void TBitmap::SetWidth(int width) { Resize(std::max(width, 0), height_); }

void TBitmap::SetHeight(int height) { Resize(width_, std::max(height, 0)); }

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return NoPixel;
    return PixelInside(x, y);
}

void TBitmap::Changed() const
{
    if (OnChange)
        OnChange();
}
