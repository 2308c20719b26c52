// SPDX-License-Identifier: MIT
#include "FloatMode.h"
#include "SceneWindow.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>

namespace {

using Drawing = SceneWindow;
// Each side is its own MoveTo and LineTo pair, so a triangle issues three moves and three lines,
// and the last side runs from the third corner back to the first.
TEST_F(Drawing, TrianglesIssueOneMoveAndLinePerSide)
{
    UseSceneWorldWindow();
    const struct {
        TVertex a, b, c;
        Calls calls;
    } cases[] = {
        {{0, 0},
         {4, 1},
         {1, 4},
         {MoveTo(91, 464), LineTo(273, 429), MoveTo(273, 429), LineTo(136, 321), MoveTo(136, 321), LineTo(91, 464)}},
        {{6, 5},
         {-1, 3},
         {8, 12},
         {MoveTo(364, 286), LineTo(45, 357), MoveTo(45, 357), LineTo(455, 36), MoveTo(455, 36), LineTo(364, 286)}},
    };
    for (const auto& c : cases) {
        Calls& trace = Trace();
        trace.clear();
        window.DrawTriangle(c.a, c.b, c.c, 0, 160, 160);
        EXPECT_EQ(trace, c.calls);
        // The pen ends on the first corner's pixel, because the closing side ends there.
        EXPECT_EQ(Canvas().PenPos(), (TPoint{window.ScreenX(c.a.X), window.ScreenY(c.a.Y)}));
    }
}

// The ends keep their order rather than being sorted: HorizontalLine(9, -2, ...) moves to column
// 500 and lines to column 0.
TEST_F(Drawing, AxisParallelLinesRunFromTheFirstPointToTheSecond)
{
    UseSceneWorldWindow();
    Calls& trace = Trace();
    window.HorizontalLine(-2, 9, 0, 255, 0, 0);
    window.HorizontalLine(9, -2, 0, 255, 0, 0);
    window.VerticalLine(-1, 13, 0, 255, 0, 0);
    // Both ends of this tiny segment round to pixel (136, 429), yet the move and the line are
    // still issued.
    window.DrawSegment({1, 1}, {1.001, 1.001}, 255, 0, 0);
    EXPECT_EQ(trace, (Calls{MoveTo(0, 464), LineTo(500, 464), MoveTo(500, 464), LineTo(0, 464), MoveTo(91, 500),
                            LineTo(91, 0), MoveTo(136, 429), LineTo(136, 429)}));
}

// The window's Red, Green and Blue are set to 1, 2 and 3 first, so the check that they are
// unchanged shows the segment's colour does not pass through them.
TEST_F(Drawing, SegmentsSetThePenColourAndLeaveTheWindowsColourAlone)
{
    UseSceneWorldWindow();
    window.Red = 1;
    window.Green = 2;
    window.Blue = 3;
    window.DrawSegment({0, 0}, {4, 1}, 0, 160, 160);
    // The pen colour packs red in the low byte, green in the next and blue in the third: 0, 160,
    // 160 gives 160*256 + 160*65536.
    EXPECT_EQ(Canvas().Pen.Color, 160u * 256 + 160u * 65536);
    EXPECT_EQ(Canvas().Pen.Color & 0xFF, 0u);
    EXPECT_EQ(window.Red, 1);
    EXPECT_EQ(window.Green, 2);
    EXPECT_EQ(window.Blue, 3);
}

TEST_F(Drawing, LinesCoverTheirPixelsUpToTheLargerEnd)
{
    // One world unit is one pixel here.
    window.SetWorldWindow(0, 500, -500, 0);
    // Here world y of -5 is row 5 and x is the column. A line covers from its smaller end up to
    // but not including its larger end, whichever end comes first: columns 10 to 19, not 20; rows
    // 30 to 39, not 40.
    window.HorizontalLine(10, 20, -5, 0, 0, 0);
    window.HorizontalLine(20, 10, -7, 0, 0, 0);
    window.VerticalLine(-30, -40, 50, 0, 0, 0);
    for (int row : {5, 7}) {
        EXPECT_EQ(Pixel(9, row), 0xFFFFFFu) << row;
        for (int column = 10; column < 20; ++column)
            EXPECT_EQ(Pixel(column, row), 0u) << column << "," << row;
        EXPECT_EQ(Pixel(20, row), 0xFFFFFFu) << row;
    }
    EXPECT_EQ(Pixel(50, 30), 0u);
    EXPECT_EQ(Pixel(50, 39), 0u);
    EXPECT_EQ(Pixel(50, 40), 0xFFFFFFu);

    // A wider pen stays in force and widens towards the row above.
    Canvas().Pen.Width = 2;
    // With the width-2 pen the line at row 100 also covers row 99, but neither 98 nor 101.
    window.HorizontalLine(100, 110, -100, 0, 0, 0);
    EXPECT_EQ(Pixel(105, 98), 0xFFFFFFu);
    EXPECT_EQ(Pixel(105, 99), 0u);
    EXPECT_EQ(Pixel(105, 100), 0u);
    EXPECT_EQ(Pixel(105, 101), 0xFFFFFFu);
}

TEST_F(Drawing, ASideThatCannotBeConvertedStopsTheTriangleThere)
{
    UseSceneWorldWindow();
    Calls& trace = Trace();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first side converts and is drawn, and the move to the second corner is issued;
    // converting the NaN corner then throws EInvalidOp before the second LineTo.
    EXPECT_THROW(window.DrawTriangle({0, 0}, {4, 1}, {nan, 4}, 160, 0, 160), EInvalidOp);
    EXPECT_EQ(trace, (Calls{MoveTo(91, 464), LineTo(273, 429), MoveTo(273, 429)}));
    // (182, 446) lies on the first side, so the purple shows that side was painted before the
    // throw.
    EXPECT_TRUE(ColourNear(182, 446, 0xA000A0));
    EXPECT_EQ(Canvas().Pen.Color, PackColor(160, 0, 160));
}

// Black stripes of width 5 every 4 rows lie under the text. TextOut must fill its box with the
// brush colour before writing, so no black is left in rows 105 to 114 from column 50 to the pen's
// end, while the pixels just left of the box and at end.X stay black.
TEST_F(Drawing, TextBlanksItsBoxInTheBrushColour)
{
    Canvas().Pen.Color = clBlack;
    Canvas().Pen.Width = 5;
    for (int row = 100; row < 130; row += 4) {
        Canvas().MoveTo(0, row);
        Canvas().LineTo(300, row);
    }
    Canvas().Font.Color = PackColor(255, 0, 0);
    Canvas().TextOut(50, 105, "-123");
    const TPoint end = Canvas().PenPos();
    // After TextOut the pen sits on the text's row at its right end.
    EXPECT_EQ(end.Y, 105);
    EXPECT_GT(end.X, 60);

    int red = 0;
    for (int row = 105; row < 115; ++row)
        for (int column = 50; column < end.X; ++column) {
            EXPECT_NE(Pixel(column, row), 0u) << "black left in the box at " << column << "," << row;
            red += Pixel(column, row) == 0xFF0000u;
        }
    EXPECT_GT(red, 10);
    EXPECT_EQ(Pixel(49, 108), 0u);
    EXPECT_EQ(Pixel(end.X, 108), 0u);
}

TEST_F(Drawing, TextsLookTheSameFromTheLayoutCacheAndPastItsLimit)
{
    // Each number on a fresh box, twice: laid out, then from the canvas's
    // cache of layouts. Over two thousand numbers fill that cache twice over.
    window.SetImageSize(40, 16);
    Canvas().Font.Color = PackColor(255, 0, 0);
    std::set<std::vector<Rgb>> seen;
    // Each of 2100 numbers is drawn twice on a fresh white 40 by 16 picture; the second drawing
    // must match the first pixel for pixel, and the set requires every number's picture to differ
    // from all earlier ones, so a wrong layout from the cache would show.
    for (int number = 0; number < 2100; ++number) {
        const std::string text = std::to_string(number);
        std::optional<Pixels> first;
        for (int time = 0; time < 2; ++time) {
            window.FillBackground(255, 255, 255);
            Canvas().TextOut(2, 2, text);
            if (!first)
                first = PixelsOf(Picture());
        }
        ASSERT_EQ(PixelsOf(Picture()), *first) << "\"" << text << "\" drawn again";
        ASSERT_FALSE(AllWhite()) << "\"" << text << "\" not written";
        ASSERT_TRUE(seen.insert(first->rgb).second) << "\"" << text << "\" looks like an earlier text";
    }
}

TEST_F(Drawing, TextFarOffThePictureIsNotPaintedAndItsPenPlaceWraps)
{
    // Boxes at the end of the Integer range once overflowed (shown under UBSan by fuzz/).
    Canvas().TextOut(0, 0, "*10");
    // width is how far "*10" moves the pen, measured from a drawing at column 0.
    const int width = Canvas().PenPos().X;
    window.FillBackground(255, 255, 255);
    const int max = std::numeric_limits<int>::max();
    Canvas().TextOut(max - 2, 10, "*10");
    // The expected x is max - 2 + width computed in 64 bits and then converted to int, so it wraps
    // round to a negative value.
    EXPECT_EQ(Canvas().PenPos(), (TPoint{static_cast<int>(std::int64_t(max) - 2 + width), 10}));
    Canvas().TextOut(10, max - 2, "*10");
    Canvas().TextOut(std::numeric_limits<int>::min(), 10, "*10");
    Canvas().TextOut(10, std::numeric_limits<int>::min(), "*10");
    EXPECT_TRUE(AllWhite());
    // Text that reaches into the picture from outside is still painted.
    Canvas().TextOut(-width / 2, 10, "*10");
    EXPECT_FALSE(AllWhite());
}

TEST(Bitmap, PixelsOutsideThePictureReadAsNoPixel)
{
    TBitmap bitmap;
    // A default bitmap has no pixels, so even (0, 0) reads NoPixel.
    EXPECT_EQ(bitmap.Pixel(0, 0), NoPixel) << "a bitmap of no size";
    bitmap.SetWidth(3);
    bitmap.SetHeight(2);
    const int min = std::numeric_limits<int>::min(), max = std::numeric_limits<int>::max();
    const struct {
        int x, y;
        TColor expected;
    } cases[] = {
        {0, 0, clBlack}, {2, 1, clBlack}, {-1, 0, NoPixel}, {3, 0, NoPixel},   {0, -1, NoPixel},
        {0, 2, NoPixel}, {3, 2, NoPixel}, {-1, 2, NoPixel}, {min, 0, NoPixel}, {0, max, NoPixel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitmap.Pixel(c.x, c.y), c.expected) << "pixel (" << c.x << ", " << c.y << ") of 3 by 2";
    bitmap.SetWidth(2);
    EXPECT_EQ(bitmap.Pixel(1, 1), clBlack);
    EXPECT_EQ(bitmap.Pixel(2, 1), NoPixel) << "the column cut off by resizing";
}

using Controls = SceneWindow;
// SetWidth and SetHeight each change only their own dimension: left and top stay 5 and 7
// throughout, and the other dimension keeps its last value, e.g. width 40 then height 50 gives 40
// by 50.
TEST_F(Controls, SettingTheWidthOrTheHeightKeepsTheOtherBounds)
{
    TPanel& panel = *window.Panel1;
    panel.SetBounds(5, 7, 20, 30);
    const struct {
        bool width;
        int value;
        int left, top, expectedWidth, expectedHeight;
    } steps[] = {{true, 40, 5, 7, 40, 30}, {false, 50, 5, 7, 40, 50}, {true, 1, 5, 7, 1, 50}, {false, 2, 5, 7, 1, 2}};
    for (const auto& step : steps) {
        if (step.width)
            panel.SetWidth(step.value);
        else
            panel.SetHeight(step.value);
        EXPECT_EQ((std::vector<int>{panel.Left(), panel.Top(), panel.Width(), panel.Height()}),
                  (std::vector<int>{step.left, step.top, step.expectedWidth, step.expectedHeight}))
            << (step.width ? "width " : "height ") << step.value;
    }
}

}  // namespace
