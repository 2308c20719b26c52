// SPDX-License-Identifier: MIT
#pragma once
// The bitmap and the canvas that draws on it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The toolkit's pixels behind a bitmap, defined by each backend.
struct BitmapPixels;

using Byte = std::uint8_t;

// A colour as one value: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;

constexpr TColor PackColor(Byte red, Byte green, Byte blue) { return TColor(red) + 256u * green + 65536u * blue; }

constexpr TColor clBlack = PackColor(0, 0, 0);
constexpr TColor clWhite = PackColor(255, 255, 255);
// No 24-bit colour: what a pixel outside the picture reads as.
constexpr TColor NoPixel = 0xFFFFFFFF;

// Pen and brush are always solid; only their colour and the pen's width change.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
};

// The face and size stay the canvas default: 8-point "MS Sans Serif",
// or the system's sans font where that is missing.
struct TFont {
    TColor Color = clBlack;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(TPoint, TPoint) = default;
};

class TBitmap;

// One drawing call as the canvas received it: the point of MoveTo, LineTo
// and TextOut, or the first corner of Rectangle and its second in X2, Y2.
struct TCanvasCall {
    enum class TKind { MoveTo, LineTo, TextOut, Rectangle };
    TKind Kind = TKind::MoveTo;
    int X = 0;
    int Y = 0;
    int X2 = 0;
    int Y2 = 0;
    std::string Text{};
    friend bool operator==(const TCanvasCall&, const TCanvasCall&) = default;
};

class TCanvas {
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(int x, int y);
    // Strokes from the current position with the pen, not antialiased and
    // with flat ends. Whichever way it runs, a line covers its pixels up to,
    // not including, its end with the larger coordinate (a line of no length
    // covers its one pixel); a 2-pixel pen adds the row above a horizontal
    // line and the column left of a vertical one.
    void LineTo(int x, int y);
    // The top-left corner of the text's box goes at (x, y); the box is first
    // filled with the brush colour, then the text is written in the font
    // colour. Returns the box's width and height, as TextExtent gives them.
    TPoint TextOut(int x, int y, const std::string& text);
    // Outlines with the pen and fills with the brush the pixels from (x1, y1)
    // up to, not including, column x2 and row y2.
    void Rectangle(int x1, int y1, int x2, int y2);

    TPoint PenPos() const { return penPos_; }

    // The backend's side: each backend (qt/, win32/, web/) defines this.
    // The width and height of the text's box in the canvas font.
    static TPoint TextExtent(const std::string& text);

    // For tests and the fuzzer: when set, every drawing call is also recorded here.
    std::vector<TCanvasCall>* Trace = nullptr;

private:
    friend class TBitmap;
    explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

    TBitmap& bitmap_;
    TPoint penPos_;

    // The backend's side: each backend (qt/, win32/, web/) defines these.
    // The painting, called only on a bitmap that has pixels.
    void PaintLine(TPoint from, TPoint to);
    void PaintText(int x, int y, const std::string& text);
    void PaintRectangle(int x1, int y1, int x2, int y2);
};

// 24 bits of colour a pixel, 8 each of red, green and blue.
class TBitmap {
public:
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Resizing keeps the pixels that stay inside the new size.
    void SetWidth(int width);
    void SetHeight(int height);

    TCanvas Canvas{*this};

    // Called after every change of size or pixels.
    std::function<void()> OnChange;

    // The colour of the pixel at column x, row y; NoPixel outside the picture.
    TColor Pixel(int x, int y) const;

private:
    friend class TCanvas;
    friend struct Toolkit;
    bool HasPixels() const { return width_ > 0 && height_ > 0; }
    void Changed() const;

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<BitmapPixels> pixels_;

    // The backend's side: each backend (qt/, win32/, web/) defines these.
public:
    TBitmap();
    ~TBitmap();

private:
    // The pixels: kept where they stay inside, black elsewhere.
    void Resize(int width, int height);
    // Pixel, for a pixel inside the picture.
    TColor PixelInside(int x, int y) const;
};
