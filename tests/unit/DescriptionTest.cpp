// SPDX-License-Identifier: MIT
// The picture's text alternative: what the drawing operations drew, in
// world coordinates, as a screen reader reads it from the image.
#include "ExpectError.h"
#include "FloatMode.h"
#include "Scene.h"
#include "SceneWindow.h"

#include <cmath>
#include <functional>

namespace {

// Every test reads the description after drawing through the fixture's window, with the scene's
// world window set up front so the world coordinates used below convert to pixels.
class Description : public SceneWindow {
protected:
    void SetUp() override
    {
        SceneWindow::SetUp();
        UseSceneWorldWindow();
    }

    // Reads the text from Image1's own accessible description, so each check sees what a screen
    // reader would get from the image control.
    const std::string& Text() const { return window.Image1->AccessibleDescription(); }
};

TEST_F(Description, EachOperationSaysWhatItDrewInWorldCoordinates)
{
    const struct {
        const char* what;
        // Each case draws through a function on the window, so a case can also change the world
        // window before drawing, as the wide axis does.
        std::function<void(TDraw2D&)> draw;
        std::string text;
    } cases[] =
        {
            {"nothing", [](TDraw2D&) {}, scene::EmptyPictureText},
            {"segment",
             [](TDraw2D& w) {
        w.DrawSegment({4, 1}, {0.5, -2.25}, 0, 0, 255);
             },
             "Blue line from (4, 1) to (0.5, -2.25)."},
            {"horizontal line", [](TDraw2D& w) { w.HorizontalLine(9, -2, 3, 0, 0, 0); },
             "Black line from (9, 3) to (-2, 3)."},
            {"vertical line", [](TDraw2D& w) { w.VerticalLine(-1, 13, 1e-3, 250, 250, 10); },
             "Yellow line from (0.001, -1) to (0.001, 13)."},
            // The sides it draws are not said again.
            {"triangle",
             [](TDraw2D& w) {
        w.DrawTriangle({0, 0}, {4, 1}, {1, 4}, 0, 160, 160);
             },
             "Teal triangle with corners (0, 0), (4, 1), (1, 4)."},
      {"x axis", [](TDraw2D& w) { w.DrawXAxis(0, 3, 2, 255, 0, 0); },
       "Red x axis along y = 2 from 0 to 3, labels 1 to 28 times 10 to the power -1."},
      {"y axis", [](TDraw2D& w) { w.DrawYAxis(-1000, 1000, 0, 160, 0, 160); },
       "Purple y axis along x = 0 from -1000 to 1000, labels -9 to 8 times 10 to the power 2."},
      {"wide axis",
       [](TDraw2D& w) {
        // The world window is widened first so that 1e31 converts to a pixel; the labels 1 to 8
        // times 10 to the power 30 are the ticks DecimalTicks chooses for 0 to 1e31.
        w.SetWorldWindow(0, 1e31, -1, 1);
        w.DrawXAxis(0, 1e31, 0, 128, 128, 128);
       },
       "Grey x axis along y = 0 from 0 to 1e+31, labels 1 to 8 times 10 to the power 30."},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A background fill replaces every earlier entry, so each expected text holds only that
        // case's drawing; with nothing drawn after a white fill the text is
        // scene::EmptyPictureText.
        window.FillBackground(255, 255, 255);
        c.draw(window);
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(Description, TheSameThingDrawnAgainAddsNothingAndABackgroundCoversAll)
{
    // Each shape is drawn twice, yet the expected text has each once, in the order first drawn.
    window.DrawTriangle({0, 0}, {4, 1}, {1, 4}, 0, 160, 160);
    window.DrawSegment({0, 0}, {1, 1}, 255, 0, 0);
    window.DrawTriangle({0, 0}, {4, 1}, {1, 4}, 0, 160, 160);
    window.DrawSegment({0, 0}, {1, 1}, 255, 0, 0);
    EXPECT_EQ(Text(), "Teal triangle with corners (0, 0), (4, 1), (1, 4). Red line from (0, 0) to (1, 1).");
    // The same points in another colour are another thing.
    window.DrawSegment({0, 0}, {1, 1}, 0, 0, 255);
    EXPECT_EQ(Text(), "Teal triangle with corners (0, 0), (4, 1), (1, 4). Red line from (0, 0) to (1, 1). "
                      "Blue line from (0, 0) to (1, 1).");

    // The fill leaves one entry naming the fill's colour, whatever was drawn before.
    window.FillBackground(0, 0, 0);
    EXPECT_EQ(Text(), "Empty black picture.");
}

// The empty axis range throws during tick choice, after its axis line is drawn, and the triangle
// throws on its NaN corner; neither leaves an entry, so the text stays that of the empty picture.
TEST_F(Description, WhatFailsToDrawIsNotSaid)
{
    ExpectError<EInvalidOp>([&] { window.DrawXAxis(3, 3, 0, 0, 0, 255); }, "Invalid floating point operation");
    ExpectError<EInvalidOp>(
        [&] {
        window.DrawTriangle({0, 0}, {1, 1}, {std::nan(""), 0}, 0, 0, 255);
        },
        "Invalid floating point operation");
    EXPECT_EQ(Text(), scene::EmptyPictureText);
}

TEST_F(Description, StaysShortEnoughToReadAloud)
{
    // Twenty segments that differ in their second end, so none counts as a repeat.
    for (int i = 0; i < 20; ++i)
        window.DrawSegment({0, 0}, {double(i), 1}, 0, 0, 0);
    std::string expected;
    // Only the first eight are listed, each sentence followed by a space, and "And more." stands
    // for the other twelve.
    for (int i = 0; i < 8; ++i)
        expected += "Black line from (0, 0) to (" + std::to_string(i) + ", 1). ";
    EXPECT_EQ(Text(), expected + "And more.");
}

}  // namespace
