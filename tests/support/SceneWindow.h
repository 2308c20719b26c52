// SPDX-License-Identifier: MIT
#pragma once
// A drawing window as start-up leaves it (500 by 500, white), optionally
// with the Draw command's world window, and helpers to read its picture.

#include "Graph2d_2005.h"
#include "PictureChecks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Calls = std::vector<TCanvasCall>;

// Canvas calls as the tests expect them, printed the same way when one differs.
inline TCanvasCall MoveTo(int x, int y) { return {.Kind = TCanvasCall::TKind::MoveTo, .X = x, .Y = y}; }
inline TCanvasCall LineTo(int x, int y) { return {.Kind = TCanvasCall::TKind::LineTo, .X = x, .Y = y}; }
inline TCanvasCall TextOut(int x, int y, std::string text)
{
    return {.Kind = TCanvasCall::TKind::TextOut, .X = x, .Y = y, .Text = text};
}

inline void PrintTo(const TCanvasCall& call, std::ostream* out)
{
    using enum TCanvasCall::TKind;
    const char* names[] = {"MoveTo", "LineTo", "TextOut", "Rectangle"};
    *out << names[int(call.Kind)] << "(" << call.X << "," << call.Y;
    if (call.Kind == Rectangle)
        *out << "," << call.X2 << "," << call.Y2;
    if (call.Kind == TextOut)
        *out << ",\"" << call.Text << "\"";
    *out << ")";
}

class SceneWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window.SetImageSize(500, 500);
        window.FillBackground(255, 255, 255);
    }

    void UseSceneWorldWindow() { window.SetWorldWindow(-2, 9, -1, 13); }

    const TBitmap& Picture() { return window.Image1->Picture.Bitmap(); }
    TCanvas& Canvas() { return window.Image1->Canvas(); }
    Rgb Pixel(int column, int row) { return RgbAt(Picture(), column, row); }
    bool AllWhite() { return ::AllWhite(Picture()); }
    bool ColourNear(int column, int row, Rgb colour) { return ::ColourNear(Picture(), column, row, colour); }

    // Records the canvas calls from here on.
    Calls& Trace()
    {
        Canvas().Trace = &trace_;
        return trace_;
    }

    TDraw2D window;

private:
    Calls trace_;
};
