// SPDX-License-Identifier: MIT
// The boxes of the picture's parts against the real bitmap: each thing
// drawn alone on white, its labels' boxes painted grey by the brush, so
// that every pixel a part owns can be seen.
#include "BoxPrinting.h"
#include "SceneWindow.h"

#include <algorithm>
#include <functional>

namespace {

constexpr TColor Grey = PackColor(192, 192, 192);
constexpr Rgb White = 0xFFFFFF;
// A slanted line's edge pixels round either way on each backend, and GDI
// takes its far end's pixel too.
constexpr int Slack = 2;

class PartsBox : public SceneWindow {
protected:
    // The box of every pixel that is not white, in the part of the picture
    // given.
    TBox Painted(TBox within = {0, 0, 500, 500})
    {
        TBox box{within.Right, within.Bottom, within.Left, within.Top};
        for (int row = within.Top; row < within.Bottom; ++row)
            for (int column = within.Left; column < within.Right; ++column)
                if (Pixel(column, row) != White) {
                    box.Left = std::min(box.Left, column);
                    box.Top = std::min(box.Top, row);
                    box.Right = std::max(box.Right, column + 1);
                    box.Bottom = std::max(box.Bottom, row + 1);
                }
        return box;
    }

    // Seven pixels a side, centred on a corner's pixel.
    static TBox SquareAround(int column, int row) { return {column - 3, row - 3, column + 4, row + 4}; }

    void Fresh()
    {
        window.FillBackground(255, 255, 255);
        Canvas().Brush.Color = Grey;
    }

    // Every pixel painted lies in the box, and the box is no more than
    // Slack larger on any side.
    static void ExpectTight(TBox box, TBox painted, const std::string& what)
    {
        EXPECT_LE(box.Left, painted.Left) << what << " " << testing::PrintToString(box);
        EXPECT_LE(box.Top, painted.Top) << what << " " << testing::PrintToString(box);
        EXPECT_GE(box.Right, painted.Right) << what << " " << testing::PrintToString(box);
        EXPECT_GE(box.Bottom, painted.Bottom) << what << " " << testing::PrintToString(box);
        EXPECT_LE(painted.Left - box.Left, Slack) << what << " " << testing::PrintToString(box);
        EXPECT_LE(painted.Top - box.Top, Slack) << what << " " << testing::PrintToString(box);
        EXPECT_LE(box.Right - painted.Right, Slack) << what << " " << testing::PrintToString(box);
        EXPECT_LE(box.Bottom - painted.Bottom, Slack) << what << " " << testing::PrintToString(box);
    }
};

TEST_F(PartsBox, EachThingsBoxHoldsEveryPixelItPaintedAndNoMore)
{
    const struct {
        const char* what;
        int penWidth;
        std::function<void(TDraw2D&)> draw;
    } cases[] =
        {
            {"x axis", 1, [](TDraw2D& w) { w.DrawXAxis(-2, 9, 0, 255, 0, 0); }},
            {"x axis, 2 pixels", 2, [](TDraw2D& w) { w.DrawXAxis(-2, 9, 0, 255, 0, 0); }},
            {"y axis", 1, [](TDraw2D& w) { w.DrawYAxis(-1, 13, 0, 255, 0, 0); }},
            {"y axis, 2 pixels", 2, [](TDraw2D& w) { w.DrawYAxis(-1, 13, 0, 255, 0, 0); }},
            {"x axis in tenths", 1, [](TDraw2D& w) { w.DrawXAxis(0, 3, 2, 0, 0, 255); }},
            {"teal triangle", 2,
             [](TDraw2D& w) {
        w.DrawTriangle({0, 0}, {4, 1}, {1, 4}, 0, 160, 160);
             }},
            {"purple triangle", 2,
             [](TDraw2D& w) {
        w.DrawTriangle({6, 5}, {-1, 3}, {8, 12}, 160, 0, 160);
             }},
      {"thin triangle", 1,
       [](TDraw2D& w) {
        w.DrawTriangle({6, 5}, {-1, 3}, {8, 12}, 160, 0, 160);
       }},
        {"triangle on one line", 2,
         [](TDraw2D& w) {
        w.DrawTriangle({0, 0}, {2, 2}, {5, 5}, 0, 0, 0);
         }},
        {"triangle off the picture", 3,
         [](TDraw2D& w) {
        w.DrawTriangle({-50, 5}, {4, -60}, {8, 12}, 0, 0, 0);
         }},
        {"far from 0", 2,
         [](TDraw2D& w) {
        w.SetWorldWindow(1e6 - 2, 1e6 + 9, -1e6 - 1, -1e6 + 13);
        w.DrawTriangle({1e6, -1e6}, {1e6 + 4, -1e6 + 1}, {1e6 + 1, -1e6 + 4}, 0, 160, 160);
         }},
        {"slanted segment", 4,
         [](TDraw2D& w) {
        w.DrawSegment({-1, 12}, {8, 3}, 0, 0, 0);
         }},
        {"horizontal line", 5, [](TDraw2D& w) { w.HorizontalLine(1, 7, 6, 0, 0, 0); }},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        EXPECT_TRUE(window.Image1->Parts().empty()) << "a background covers every part";
        UseSceneWorldWindow();
        Canvas().Pen.Width = c.penWidth;
        c.draw(window);
        const TPictureParts& parts = window.Image1->Parts();
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].Box, (TBox{0, 0, 500, 500}));
        ExpectTight(parts[1].Box, Painted(), parts[1].Name);
        for (const TPicturePart& child : parts[1].Children) {
            // A corner's square is no pixels of its own; it may reach past the sides.
            if (child.Name.starts_with("corner"))
                continue;
            EXPECT_EQ(Union(parts[1].Box, child.Box), parts[1].Box) << child.Name << " in " << parts[1].Name;
            // Its own pixels are at each of its box's edges.
            if (!child.Name.starts_with("side"))
                ExpectTight(child.Box, Painted(child.Box), child.Name);
        }
    }
}

// Drawn alone, each side paints the pixels its box says; a corner's square
// is centred on its pixel.
TEST_F(PartsBox, EachSidesBoxHoldsItsPixelsAndEachCornerItsPlace)
{
    const TVertex triangles[][3] = {{{0, 0}, {4, 1}, {1, 4}}, {{6, 5}, {-1, 3}, {8, 12}}, {{0, 0}, {2, 2}, {5, 5}}};
    for (int penWidth : {1, 2}) {
        for (const auto& v : triangles) {
            Fresh();
            UseSceneWorldWindow();
            Canvas().Pen.Width = penWidth;
            window.DrawTriangle(v[0], v[1], v[2], 0, 0, 0);
            const TPicturePart triangle = window.Image1->Parts().at(1);
            for (int i = 0; i < 3; ++i) {
                const TPicturePart& corner = triangle.Children.at(std::size_t(i));
                const TBox square = SquareAround(window.ScreenX(v[i].X), window.ScreenY(v[i].Y));
                EXPECT_EQ(corner.Box, square) << corner.Name;
            }
            for (int i = 0; i < 3; ++i) {
                const TPicturePart side = triangle.Children.at(std::size_t(3 + i));
                Fresh();
                Canvas().Pen.Width = penWidth;
                window.DrawSegment(v[i], v[(i + 1) % 3], 0, 0, 0);
                ExpectTight(side.Box, Painted(), side.Name + ", pen " + std::to_string(penWidth));
            }
        }
    }
}

}  // namespace
