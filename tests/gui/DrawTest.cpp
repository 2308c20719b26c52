// SPDX-License-Identifier: MIT
#include "RunningProgram.h"
#include "Scene.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Short names for the scene's colours, compared exactly against captured pixels.
constexpr Rgb white = scene::White, red = scene::Red, teal = scene::SourceEdge, purple = scene::ImageEdge;
using scene::XTickColumns, scene::YTickRows;

using Draw = RunningProgram;

TEST_F(Draw, OneClickDrawsTheAxesTheTriangleAndItsImage)
{
    Click(Control_Panel->Button1);

    for (int column = 0; column < 500; ++column) {
        if (column < 85 || column > 110) {
            EXPECT_EQ(Pixel(column, 464), red) << "x axis at column " << column;
        }
    }
    for (int row = 0; row < 500; ++row) {
        if (row < 300 || (row > 330 && row < 340) || (row > 360 && row < 440)) {
            EXPECT_EQ(Pixel(91, row), red) << "y axis at row " << row;
        }
    }
    // Rows 463 and 465 beside the x axis and column 90 beside the y axis stay white: after one
    // click the axes are one pixel wide.
    EXPECT_EQ(Pixel(160, 463), white);
    EXPECT_EQ(Pixel(160, 465), white);
    EXPECT_EQ(Pixel(90, 200), white);

    // The triangles, drawn last, may cross a mark.
    auto markPixel = [](int column, int row) {
        const Rgb pixel = Pixel(column, row);
        return pixel == red || pixel == teal || pixel == purple;
    };
    // Each x mark covers rows 461 to 466, three above and two below the axis row 464, and row 467
    // below it must be white.
    for (int column : XTickColumns) {
        for (int row = 461; row <= 466; ++row)
            EXPECT_TRUE(markPixel(column, row)) << "x tick at column " << column << ", row " << row;
        if (column != 91) {  // the y axis
            EXPECT_EQ(Pixel(column, 467), white) << "x tick at column " << column;
        }
    }
    EXPECT_EQ(Pixel(455, 461), white) << "no x tick at 8";
    for (int row : YTickRows) {
        // Row 500 lies past the last row of the 500-row picture, so that mark can't be checked.
        if (row == 500)
            continue;
        for (int column = 88; column <= 93; ++column)
            EXPECT_TRUE(markPixel(column, row)) << "y tick at row " << row << ", column " << column;
        if (row != 464) {  // the x axis
            EXPECT_EQ(Pixel(94, row), white) << "y tick at row " << row;
        }
    }
    EXPECT_EQ(Pixel(89, 36), white) << "no y tick at 12";

    // Sample points on the edges, three on the teal triangle and three on the purple one.
    const struct {
        int column, row;
        Rgb colour;
    } edges[] = {{182, 446, teal},   {204, 375, teal},   {113, 392, teal},
                 {204, 321, purple}, {250, 196, purple}, {409, 161, purple}};
    for (const auto& e : edges)
        EXPECT_TRUE(ColourNear(Picture(), e.column, e.row, e.colour)) << "edge at " << e.column << "," << e.row;
    // Points away from every axis, mark, label and edge.
    for (auto [column, row] : {std::pair{480, 480}, {300, 100}, {150, 60}, {30, 30}})
        EXPECT_EQ(Pixel(column, row), white) << column << "," << row;

    // The label of tick -1 of the x axis and the note of the y axis are written in red.
    auto redIn = [](int left, int top, int width, int height) {
        int count = 0;
        for (int row = top; row < top + height; ++row)
            for (int column = left; column < left + width; ++column)
                count += Pixel(column, row) == red;
        return count;
    };
    // More than a few red pixels in each box show the text is there without depending on the exact
    // glyph shapes.
    EXPECT_GT(redIn(48, 469, 12, 12), 5);
    EXPECT_GT(redIn(96, 10, 20, 12), 5);
    EXPECT_GT(redIn(116, 3, 8, 12), 3);

    // What the window shows is the picture.
    driver::ProcessEvents();
    // Events are processed first so the window has repainted before its shown pixels are compared
    // with the picture whole.
    EXPECT_EQ(driver::Shown(*Draw2D, 500, 500), PixelsOf(Picture()));
}

TEST_F(Draw, LeavesTheSceneInTheDrawingWindow)
{
    Click(Control_Panel->Button1);
    for (const TVertex& p : {Draw2D->P1, Draw2D->P2, Draw2D->P3})
        EXPECT_EQ(p.W, 1);
    EXPECT_EQ((std::pair{Draw2D->Q1.X, Draw2D->Q1.Y}), (std::pair{6.0, 5.0}));
    EXPECT_EQ((std::pair{Draw2D->Q2.X, Draw2D->Q2.Y}), (std::pair{-1.0, 3.0}));
    EXPECT_EQ((std::pair{Draw2D->Q3.X, Draw2D->Q3.Y}), (std::pair{8.0, 12.0}));
    EXPECT_EQ((std::tuple{Draw2D->Red, Draw2D->Green, Draw2D->Blue}), (std::tuple{Byte(160), Byte(0), Byte(160)}));
    // Compared exactly: the scale must be 500 pixels over 11 units in x and over 14 in y, computed
    // as the same quotient.
    EXPECT_EQ(Draw2D->ScaleX, 500.0 / 11);
    EXPECT_EQ(Draw2D->ScaleY, 500.0 / 14);
    EXPECT_EQ(Draw2D->Image1->Canvas().Pen.Width, 2);
}

TEST_F(Draw, FromTheSecondClickOnTheAxesAreTwoPixelsWide)
{
    Click(Control_Panel->Button1);
    const Pixels once = PixelsOf(Picture());
    Click(Control_Panel->Button1);
    const Pixels twice = PixelsOf(Picture());

    // Row 463 and column 90, white after one click, are red now.
    for (int column : {20, 160, 300, 490})
        EXPECT_EQ(Pixel(column, 463), red) << "x axis at column " << column;
    for (int row : {20, 200, 400})
        EXPECT_EQ(Pixel(90, row), red) << "y axis at row " << row;
    for (int row = 461; row <= 466; ++row)
        EXPECT_EQ(Pixel(135, row), red) << "x tick at row " << row;
    for (int column = 88; column <= 93; ++column)
        EXPECT_EQ(Pixel(column, 249), red) << "y tick at column " << column;

    // Only the axes and their marks grew, by the row above and the column left.
    auto nextToAnAxis = [](int column, int row) {
        // Allowed changes: row 463, column 90, the column left of each x mark within rows 461 to
        // 466, and the row above each y mark within columns 88 to 93.
        if (row == 463 || column == 90)
            return true;
        for (int tick : XTickColumns)
            if (column == tick - 1 && row >= 461 && row <= 466)
                return true;
        for (int tick : YTickRows)
            if (row == tick - 1 && column >= 88 && column <= 93)
                return true;
        return false;
    };
    int grown = 0;
    for (int row = 0; row < 500; ++row)
        for (int column = 0; column < 500; ++column)
            if (once.At(column, row) != twice.At(column, row)) {
                ++grown;
                EXPECT_TRUE(nextToAnAxis(column, row) && Pixel(column, row) == red)
                    << "changed at " << column << "," << row;
            }
    // Row 463 and column 90 alone span close to a thousand pixels, so fewer than 900 changes means
    // the axes did not grow.
    EXPECT_GT(grown, 900);

    Click(Control_Panel->Button1);
    EXPECT_EQ(PixelsOf(Picture()), twice) << "every click from the second on draws the same picture";
}

// The parts come from what Draw drew: their words, and boxes that hold
// every pixel of their colour in the picture.
TEST_F(Draw, GivesThePictureItsParts)
{
    // Parts are only filled in by Draw.
    EXPECT_TRUE(Draw2D->Image1->Parts().empty()) << "before the first Draw";
    const std::vector<std::string> names{"overview",        "x axis",
                                         "y axis",          "teal triangle",
                                         "purple triangle", "map from the teal triangle to the purple one"};
    auto boxes = [] {
        std::vector<TBox> found;
        for (const TPicturePart& part : Draw2D->Image1->Parts())
            found.push_back(part.Box);
        return found;
    };
    std::vector<TBox> before;
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        Click(Control_Panel->Button1);
        const TPictureParts& parts = Draw2D->Image1->Parts();
        // Six parts in a fixed order: overview, both axes, both triangles and the map; the later
        // indices rely on it.
        ASSERT_EQ(parts.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(parts[i].Name, names[i]);
        EXPECT_TRUE(parts[5].Facts.starts_with("x' = -2x + y + 6, y' = -x + 2y + 5. Determinant -3."))
            << parts[5].Facts;
        auto inside = [](const TBox& box, int column, int row) {
            // Right and Bottom are exclusive.
            return column >= box.Left && column < box.Right && row >= box.Top && row < box.Bottom;
        };
        for (int row = 0; row < 500; ++row)
            for (int column = 0; column < 500; ++column) {
                const Rgb colour = Pixel(column, row);
                if (colour == teal) {
                    EXPECT_TRUE(inside(parts[3].Box, column, row)) << "teal at " << column << "," << row;
                } else if (colour == purple) {
                    EXPECT_TRUE(inside(parts[4].Box, column, row)) << "purple at " << column << "," << row;
                } else if (colour == red) {
                    // A red pixel may belong to either axis box; labels and marks in red must fall
                    // inside one of them.
                    EXPECT_TRUE(inside(parts[1].Box, column, row) || inside(parts[2].Box, column, row))
                        << "red at " << column << "," << row;
                }
            }
        // From the second on, every Draw draws the same pixels.
        if (click == 3) {
            // Compared only at the third click, against the second: the first click draws
            // one-pixel axes, so its boxes may differ.
            EXPECT_EQ(boxes(), before);
        }
        before = boxes();
    }
}

}  // namespace
