#pragma once
// A drawing window as start-up leaves it (500 by 500, white), optionally
// with the Draw command's world window, and helpers to read its picture.

#include "Graph2d_2005.h"

#include <QImage>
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

    const QImage& Picture() { return window.Image1->Picture.Bitmap().Image(); }
    TCanvas& Canvas() { return window.Image1->Canvas(); }
    QRgb Pixel(int column, int row) { return Picture().pixel(column, row) & 0xFFFFFF; }
    bool AllWhite()
    {
        for (int row = 0; row < Picture().height(); ++row)
            for (int column = 0; column < Picture().width(); ++column)
                if (Pixel(column, row) != 0xFFFFFF)
                    return false;
        return true;
    }

    // For slanted lines, whose pixels a rounding may move by one.
    bool ColourNear(int column, int row, QRgb colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Pixel(column + dx, row + dy) == colour)
                    return true;
        return false;
    }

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
