// SPDX-License-Identifier: MIT
#pragma once
// A drawing window as start-up leaves it (500 by 500, white), optionally
// with the Draw command's world window, and helpers to read its picture.

#include "Graph2d_2005.h"
#include "PictureChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    std::vector<std::string>& Trace()
    {
        Canvas().Trace = &trace_;
        return trace_;
    }

    TDraw2D window;

private:
    std::vector<std::string> trace_;
};
