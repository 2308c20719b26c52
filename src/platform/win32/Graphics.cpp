// SPDX-License-Identifier: MIT
// The bitmap as a 24-bit top-down DIB section, and the canvas drawing on it
// with GDI.
#include "platform/Graphics.h"

#include "platform/win32/Toolkit.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace {

// 8 points at the screen's resolution (11 pixels at 96 pixels per inch), not
// antialiased.
HFONT CanvasFont()
{
    static const HFONT font = [] {
        HDC screen = GetDC(nullptr);
        const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return CreateFontW(-MulDiv(8, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS,
                           L"MS Sans Serif");
    }();
    return font;
}

// The size of a text's box, measured outside any bitmap.
SIZE BoxOf(const std::wstring& text)
{
    static const HDC measuring = [] {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, CanvasFont());
        return dc;
    }();
    SIZE size{};
    GetTextExtentPoint32W(measuring, text.c_str(), int(text.size()), &size);
    return size;
}

// A colour value and a COLORREF put red, green and blue in the same bytes.
void SelectPen(BitmapPixels& pixels, const TPen& pen)
{
    if (pixels.pen && pixels.penMade.Color == pen.Color && pixels.penMade.Width == pen.Width)
        return;
    HPEN made;
    if (pen.Width <= 1) {
        made = CreatePen(PS_SOLID, 1, pen.Color);
    } else {
        // CreatePen's wider pens have round ends; the canvas's end flat.
        const LOGBRUSH brush{BS_SOLID, pen.Color, 0};
        made = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, DWORD(pen.Width), &brush, 0,
                            nullptr);
    }
    SelectObject(pixels.dc, made);
    if (pixels.pen)
        DeleteObject(pixels.pen);
    pixels.pen = made;
    pixels.penMade = pen;
}

}  // namespace

BITMAPINFO DibFormat(int width, int height, WORD bitsPerPixel)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

BitmapPixels::~BitmapPixels()
{
    if (dc) {
        SelectObject(dc, originalBitmap);
        DeleteDC(dc);
    }
    if (section)
        DeleteObject(section);
    if (pen)
        DeleteObject(pen);
}

// GDI leaves out a line's last pixel, the canvas the end with the larger
// coordinate along the longer axis: so the line runs towards that end.
void TCanvas::PaintLine(TPoint from, TPoint to)
{
    BitmapPixels& pixels = *bitmap_.pixels_;
    const std::int64_t dx = std::int64_t(to.X) - from.X, dy = std::int64_t(to.Y) - from.Y;
    if (std::llabs(dx) >= std::llabs(dy) ? dx < 0 : dy < 0)
        std::swap(from, to);
    if (from == to && Pen.Width <= 1) {
        SetPixelV(pixels.dc, from.X, from.Y, Pen.Color);
        return;
    }
    SelectPen(pixels, Pen);
    MoveToEx(pixels.dc, from.X, from.Y, nullptr);
    ::LineTo(pixels.dc, to.X, to.Y);
}

TPoint TCanvas::TextExtent(const std::string& text)
{
    const SIZE size = BoxOf(Utf16(text));
    return {int(size.cx), int(size.cy)};
}

void TCanvas::PaintText(int x, int y, const std::string& text)
{
    const std::wstring wide = Utf16(text);
    const SIZE size = BoxOf(wide);
    HDC dc = bitmap_.pixels_->dc;
    SetTextColor(dc, Font.Color);
    SetBkColor(dc, Brush.Color);
    const RECT box{x, y, x + size.cx, y + size.cy};
    ExtTextOutW(dc, x, y, ETO_OPAQUE, &box, wide.c_str(), UINT(wide.size()), nullptr);
}

void TCanvas::PaintRectangle(int x1, int y1, int x2, int y2)
{
    BitmapPixels& pixels = *bitmap_.pixels_;
    SelectPen(pixels, Pen);
    HBRUSH brush = CreateSolidBrush(Brush.Color);
    HGDIOBJ previous = SelectObject(pixels.dc, brush);
    ::Rectangle(pixels.dc, x1, y1, x2, y2);
    SelectObject(pixels.dc, previous);
    DeleteObject(brush);
}

TBitmap::TBitmap() : pixels_(std::make_unique<BitmapPixels>()) {}

TBitmap::~TBitmap() = default;

void TBitmap::Resize(int width, int height)
{
    auto resized = std::make_unique<BitmapPixels>();
    if (width > 0 && height > 0) {
        const BITMAPINFO info = DibFormat(width, height, 24);
        resized->dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        resized->section = CreateDIBSection(resized->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!resized->dc || !resized->section)
            throw std::bad_alloc();
        resized->bits = static_cast<std::uint8_t*>(bits);
        resized->stride = (width * 3 + 3) / 4 * 4;
        resized->originalBitmap = SelectObject(resized->dc, resized->section);
        SelectObject(resized->dc, CanvasFont());
        SetBkMode(resized->dc, OPAQUE);
        // A new section is black; the pixels that stay inside come across.
        if (HasPixels())
            BitBlt(resized->dc, 0, 0, width_, height_, pixels_->dc, 0, 0, SRCCOPY);
    }
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
    Changed();
}

TColor TBitmap::PixelInside(int x, int y) const
{
    // GDI may hold drawing calls back until it is asked for the bits.
    GdiFlush();
    const std::uint8_t* pixel = pixels_->bits + std::size_t(y) * std::size_t(pixels_->stride) + std::size_t(x) * 3;
    return PackColor(pixel[2], pixel[1], pixel[0]);
}
