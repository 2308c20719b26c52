// SPDX-License-Identifier: MIT
// The picture's parts in words, from drawings described as the drawing
// window records them; their boxes in a real bitmap are checked in
// PartsBoxTest.cpp.
#include "PictureParts.h"
#include "BoxPrinting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The expected words name these colours: the triangles read as "Teal" and "Purple", and the axes
// and the third triangle as "Red".
constexpr TRgb Red{255, 0, 0}, Teal{0, 160, 160}, Purple{160, 0, 160};

// Builds an axis as the drawing window records it. DecimalTicks picks the scale from min and max,
// and one tick is pushed for each integer label k from Scale.First to Scale.Last inclusive. For
// the x axis from -2 to 9, the scene expects labels -1 to 7, so nine ticks. The fields after the
// scale, and each tick's second member, start empty.
TDrawnAxis Axis(bool isX, double min, double max, double at, TRgb colour)
{
    TDrawnAxis axis{isX, min, max, at, colour, DecimalTicks(min, max), {}, {}, {}};
    // With First above Last the loop pushes nothing and the axis has no ticks.
    for (std::int64_t k = axis.Scale.First; k <= axis.Scale.Last; ++k)
        axis.Ticks.push_back({k, {}});
    return axis;
}

// The corners keep the order given, and that order fixes the orientation the words report: (0, 0),
// (4, 1), (1, 4) reads counterclockwise, and (6, 5), (-1, 3), (8, 12) reads clockwise. The
// trailing fields start empty.
TDrawnTriangle Triangle(TWorldPoint a, TWorldPoint b, TWorldPoint c, TRgb colour)
{
    return {{a, b, c}, colour, {}, {}};
}

// Adds the things, in order, to a fresh TPictureDrawing whose frame is the given world window and
// a 500 by 500 picture, then returns its parts. Passing std::nullopt leaves the drawing without a
// world window. Each call starts from nothing, so the result is how the same things read when
// drawn once; TrianglesDrawnAgainReadAsIfDrawnOnce compares against that.
TPictureParts Parts(const std::vector<TDrawnThing>& things,
                    std::optional<TWorldWindow> window = TWorldWindow{-2, 9, -1, 13})
{
    TPictureDrawing drawing;
    drawing.SetFrame(window, {500, 500});
    for (const TDrawnThing& thing : things)
        drawing.Add(thing);
    return drawing.Parts();
}

// Two red axes through 0 and two triangles whose corners correspond in order under x' = -2x + y +
// 6, y' = -x + 2y + 5, the map the scene's words give.
const std::vector<TDrawnThing> scene{Axis(true, -2, 9, 0, Red), Axis(false, -1, 13, 0, Red),
                                     Triangle({0, 0}, {4, 1}, {1, 4}, Teal),
                                     Triangle({6, 5}, {-1, 3}, {8, 12}, Purple)};

// One row to check. path holds indexes down the parts tree, so {3, 0} is child 0 of top-level part
// 3. partner is the path of the part this one is paired with; left empty, it expects the part to
// have no partner.
struct TExpectedPart {
    TPartPath path;
    std::string name;
    std::string facts;
    TPartPath partner{};
};

// Only the listed rows are checked; parts not named go unchecked. A missing part fails the ASSERT,
// which returns from this helper alone and skips the remaining rows. The facts and partner checks
// add the row's name to their failure messages.
void ExpectParts(const TPictureParts& parts, const std::vector<TExpectedPart>& expected)
{
    for (const TExpectedPart& row : expected) {
        const TPicturePart* part = PartAt(parts, row.path);
        ASSERT_NE(part, nullptr) << row.name;
        EXPECT_EQ(part->Name, row.name);
        EXPECT_EQ(part->Facts, row.facts) << row.name;
        EXPECT_EQ(part->Partner, row.partner) << row.name;
    }
}

TEST(PictureParts, TodaysSceneInWords)
{
    const TPictureParts parts = Parts(scene);
    // Six top-level parts in order: the overview, the x and y axes, the two triangles, and then
    // the map, which follows both triangles it joins.
    ASSERT_EQ(parts.size(), 6u);
    // Worked numbers: teal's area is (4·4 - 1·1) / 2 = 7.5. Purple's signed area is ((-7)·7 -
    // 2·(-2)) / 2 = -22.5, so it runs clockwise and is 3 times as large, matching the determinant
    // (-2)(2) - (1)(-1) = -3. Side (0, 0) to (4, 1) is sqrt 17 ≈ 4.12 and goes to sqrt 53 ≈ 7.28,
    // about 1.77 times as long. The fixed point solves 3x - y = 6 and x - y = 5, giving (0.5,
    // -4.5).
    ExpectParts(
        parts,
        {
            {{0},
             "overview",
             "The world window: x from -2 to 9, y from -1 to 13. 5 more parts: 2 axes, 2 triangles and the map "
             "between them."},
            {{1},
             "x axis",
             "Red, along y = 0 from -2 to 9, labels -1 to 7 times 10 to the power 0. 9 ticks and the scale note."},
            {{1, 0}, "tick -1", "Label -1 at x = -1."},
            {{1, 1}, "tick 0", "Label 0 at x = 0."},
            {{1, 8}, "tick 7", "Label 7 at x = 7."},
            {{1, 9}, "scale note", "\"*10\" and 0: each label times 10 to the power 0 is its place on the axis."},
            {{2},
             "y axis",
             "Red, along x = 0 from -1 to 13, labels -1 to 11 times 10 to the power 0. 13 ticks and the scale note."},
            {{2, 12}, "tick 11", "Label 11 at y = 11."},
            {{3},
             "teal triangle",
             "Teal, corners (0, 0), (4, 1), (1, 4) in the order drawn, counterclockwise, area 7.5. 3 corners and 3 "
             "sides.",
             {4}},
            {{3, 0},
             "corner (0, 0)",
             "Angle 61.93 degrees. Goes to corner (6, 5) of the purple triangle. Outside the purple triangle.",
             {4, 0}},
            {{3, 1},
             "corner (4, 1)",
             "Angle 59.04 degrees. Goes to corner (-1, 3) of the purple triangle. Outside the purple triangle.",
             {4, 1}},
            {{3, 2},
             "corner (1, 4)",
             "Angle 59.04 degrees. Goes to corner (8, 12) of the purple triangle. Inside the purple triangle.",
             {4, 2}},
            {{3, 3},
             "side from (0, 0) to (4, 1)",
             "Length 4.12. Goes to the side from (6, 5) to (-1, 3) of the purple triangle, 1.77 times as long. No "
             "side of the purple triangle crosses it.",
             {4, 3}},
            {{3, 4},
             "side from (4, 1) to (1, 4)",
             "Length 4.24. Goes to the side from (-1, 3) to (8, 12) of the purple triangle, 3 times as long. The "
             "purple triangle's sides cross it at (1.33, 3.67).",
             {4, 4}},
            {{3, 5},
             "side from (1, 4) to (0, 0)",
             "Length 4.12. Goes to the side from (8, 12) to (6, 5) of the purple triangle, 1.77 times as long. The "
             "purple triangle's sides cross it at (0.88, 3.54).",
             {4, 5}},
            {{4},
             "purple triangle",
             "Purple, corners (6, 5), (-1, 3), (8, 12) in the order drawn, clockwise, area 22.5. 3 corners and 3 "
             "sides.",
             {3}},
            {{4, 0},
             "corner (6, 5)",
             "Angle 121.89 degrees. Comes from corner (0, 0) of the teal triangle. Outside the teal triangle.",
             {3, 0}},
            {{4, 1},
             "corner (-1, 3)",
             "Angle 29.05 degrees. Comes from corner (4, 1) of the teal triangle. Outside the teal triangle.",
             {3, 1}},
            {{4, 2},
             "corner (8, 12)",
             "Angle 29.05 degrees. Comes from corner (1, 4) of the teal triangle. Outside the teal triangle.",
             {3, 2}},
            {{4, 3},
             "side from (6, 5) to (-1, 3)",
             "Length 7.28. Comes from the side from (0, 0) to (4, 1) of the teal triangle, 0.57 times as long. The "
             "teal triangle's sides cross it at (1.33, 3.67) and (0.88, 3.54).",
             {3, 3}},
            {{4, 4},
             "side from (-1, 3) to (8, 12)",
             "Length 12.73. Comes from the side from (4, 1) to (1, 4) of the teal triangle, 0.33 times as long. No "
             "side of the teal triangle crosses it.",
             {3, 4}},
            {{4, 5},
             "side from (8, 12) to (6, 5)",
             "Length 7.28. Comes from the side from (1, 4) to (0, 0) of the teal triangle, 0.57 times as long. No "
             "side of the teal triangle crosses it.",
             {3, 5}},
            {{5},
             "map from the teal triangle to the purple one",
             "x' = -2x + y + 6, y' = -x + 2y + 5. Determinant -3. Areas 7.5 and 22.5: the image is 3 times as large. "
             "Orientation reversed. Fixed point (0.5, -4.5). Corners (0, 0) to (6, 5), (4, 1) to (-1, 3) and (1, 4) "
             "to (8, 12)."},
        });
    // Every tick in order, then the note.
    for (std::size_t axis : {1u, 2u}) {
        // An axis's children are its ticks in label order with the scale note last. i + 1 < size
        // stops before the note, and both axes start at label -1, so child i is named tick i - 1.
        const TPictureParts& children = parts[axis].Children;
        for (std::size_t i = 0; i + 1 < children.size(); ++i)
            EXPECT_EQ(children[i].Name, "tick " + std::to_string(int(i) - 1)) << axis;
    }
    // Nine ticks, labels -1 to 7, plus the note.
    EXPECT_EQ(parts[1].Children.size(), 10u);
    // Thirteen ticks, labels -1 to 11, plus the note.
    EXPECT_EQ(parts[2].Children.size(), 14u);
    // The map is a single part with no children.
    EXPECT_TRUE(parts[5].Children.empty());
    // The whole picture, for the overview.
    EXPECT_EQ(parts[0].Box, (TBox{0, 0, 500, 500}));
}

// Each case draws numbers a fuzzer might pick: collinear or repeated corners, coordinates near
// 1e308 or 1e-310, and NaN. It then checks the words of chosen parts.
TEST(PictureParts, DrawingsOfTheFuzzersKindInClearWords)
{
    // The expected words report each measure that uses this NaN as one that cannot be measured.
    const double nan = std::nan("");
    const struct {
        const char* what;
        std::vector<TDrawnThing> things;
        std::vector<TExpectedPart> expected;
        // count is the number of top-level parts. Here two triangles give four (the overview, both
        // triangles and the map), even when no map can be worked out, in which case the map part
        // says so. One triangle gives no map part at all. In the last case there are six, with the
        // red triangle at 4 and the line at 5.
        std::size_t count;
    } cases[] = {
        {"first triangle on one line",
         {Triangle({0, 0}, {1, 1}, {2, 2}, Teal), Triangle({6, 5}, {-1, 3}, {8, 12}, Purple)},
         {{{1},
           "teal triangle",
           "Teal, corners (0, 0), (1, 1), (2, 2) in the order drawn; the corners lie on one line, area 0. 3 corners "
           "and 3 sides.",
           {2}},
          // Without a map the corners go nowhere.
          {{1, 1}, "corner (1, 1)", "Angle 180 degrees. Outside the purple triangle."},
          {{2, 0}, "corner (6, 5)", "Angle 121.89 degrees."},
          {{3},
           "map from the teal triangle to the purple one",
           "The teal triangle's corners lie on one line; there is no map."}},
         4},
        {"image on one line",
         {Triangle({0, 0}, {4, 1}, {1, 4}, Teal), Triangle({1, 1}, {2, 2}, {3, 3}, Teal)},
         {{{2, 1},
           "corner (2, 2)",
           "Angle 180 degrees. Comes from corner (4, 1) of the first triangle. Inside the first triangle.",
           {1, 1}},
          {{3},
           "map from the first triangle to the second",
           "x' = 0.13333333333333333x + 0.4666666666666667y + 1, y' = 0.13333333333333333x + 0.4666666666666667y + "
           "1. Determinant 0. Areas 7.5 and 0: the image is flat, on one line. Fixed point (2.5, 2.5). Corners (0, "
           "0) to (1, 1), (4, 1) to (2, 2) and (1, 4) to (3, 3)."}},
         4},
        {"one triangle",
         {Axis(true, -2, 9, 0, Red), Triangle({0, 0}, {4, 1}, {1, 4}, Teal)},
         {{{0}, "overview", "The world window: x from -2 to 9, y from -1 to 13. 2 more parts: 1 axis and 1 triangle."},
          {{2},
           "teal triangle",
           "Teal, corners (0, 0), (4, 1), (1, 4) in the order drawn, counterclockwise, area 7.5. 3 corners and 3 "
           "sides. The only triangle: there is no map."},
          {{2, 0}, "corner (0, 0)", "Angle 61.93 degrees."},
          {{2, 3}, "side from (0, 0) to (4, 1)", "Length 4.12."}},
         3},
        {"far from 0",
         {Triangle({1e6, 1e6}, {1e6 + 4, 1e6 + 1}, {1e6 + 1, 1e6 + 4}, Teal),
          Triangle({-1e6 + 6, -1e6 + 5}, {-1e6 - 1, -1e6 + 3}, {-1e6 + 8, -1e6 + 12}, Purple)},
         {{{1, 3},
           "side from (1e+06, 1e+06) to (1000004, 1000001)",
           "Length 4.12. Goes to the side from (-999994, -999995) to (-1000001, -999997) of the purple triangle, 1.77 "
           "times as long. No side of the purple triangle crosses it.",
           {2, 3}},
          {{3},
           "map from the teal triangle to the purple one",
           "x' = -2x + y + 6, y' = -x + 2y - 1999995. Determinant -3. Areas 7.5 and 22.5: the image is 3 times as "
           "large. Orientation reversed. Fixed point (1000000.5, 2999995.5). Corners (1e+06, 1e+06) to (-999994, "
           "-999995), (1000004, 1000001) to (-1000001, -999997) and (1000001, 1000004) to (-999992, -999988)."}},
         4},
        {"huge",
         {Triangle({1e308, -1e308}, {-1e308, 1e308}, {1e308, 1e308}, Teal), Triangle({0, 0}, {1, 0}, {0, 1}, Purple)},
         {{{1},
           "teal triangle",
           "Teal, corners (1e+308, -1e+308), (-1e+308, 1e+308), (1e+308, 1e+308) in the order drawn, clockwise, area "
           "too large to say. 3 corners and 3 sides.",
           {2}},
          {{1, 3},
           "side from (1e+308, -1e+308) to (-1e+308, 1e+308)",
           "Length too large to say. Goes to the side from (0, 0) to (1, 0) of the purple triangle, "
           "3.535533905932736e-309 times as long. The purple triangle's sides cross it at (0, 0).",
           {2, 3}},
          {{2, 3},
           "side from (0, 0) to (1, 0)",
           "Length 1. Comes from the side from (1e+308, -1e+308) to (-1e+308, 1e+308) of the teal triangle, more "
           "times as long than a number can say. The teal triangle's sides cross it at (0, 0).",
           {1, 3}},
          {{3},
           "map from the teal triangle to the purple one",
           "x' = -5e-309x + 0.5, y' = 5e-309x + 5e-309y. Determinant too small to say. Areas too large to say and "
           "0.5: the image is as large only by a part too small to say. Orientation reversed. Fixed point (0.5, "
           "2.5e-309). Corners (1e+308, -1e+308) to (0, 0), (-1e+308, 1e+308) to (1, 0) and (1e+308, 1e+308) to (0, "
           "1)."}},
         4},
        {"tiny",
         {Triangle({1e-310, 0}, {0, 1e-310}, {0, 0}, Teal), Triangle({0, 0}, {1e-300, 0}, {0, 1e-300}, Purple)},
         {{{1},
           "teal triangle",
           "Teal, corners (1e-310, 0), (0, 1e-310), (0, 0) in the order drawn, counterclockwise, area too small to "
           "say. 3 corners and 3 sides.",
           {2}},
          {{1, 2},
           "corner (0, 0)",
           "Angle 90 degrees. Goes to corner (0, 1e-300) of the purple triangle. On a side of the purple triangle.",
           {2, 2}}},
         4},
        {"two corners at one place",
         {Triangle({0, 0}, {0, 0}, {1, 1}, Teal), Triangle({0, 0}, {1, 0}, {0, 1}, Purple)},
         {{{1, 0}, "corner (0, 0)", "No angle: another corner is at the same place. On a side of the purple triangle."},
          {{1, 3}, "side from (0, 0) to (0, 0)", "Length 0. No side of the purple triangle crosses it."}},
         4},
        {"not a number",
         {Triangle({nan, 0}, {0, 0}, {1, 1}, Teal), Triangle({0, 0}, {1, 0}, {0, 1}, Purple)},
         {{{1},
           "teal triangle",
           "Teal, corners (nan, 0), (0, 0), (1, 1) in the order drawn; its area cannot be measured. 3 corners and 3 "
           "sides.",
           {2}},
          {{1, 0}, "corner (nan, 0)", "Its angle cannot be measured."},
          {{1, 3},
           "side from (nan, 0) to (0, 0)",
           "Its length cannot be measured. No side of the purple triangle crosses it."},
          {{3}, "map from the teal triangle to the purple one", "It cannot be worked out in these numbers."}},
         4},
        {"a line and a third triangle",
         {Triangle({0, 0}, {4, 1}, {1, 4}, Teal), Triangle({6, 5}, {-1, 3}, {8, 12}, Purple),
          Triangle({0, 0}, {1, 0}, {0, 1}, Red), TDrawnLine{{0, 0}, {3, 4}, Red, {}}},
         {{{0},
           "overview",
           "The world window: x from -2 to 9, y from -1 to 13. 5 more parts: 3 triangles, the map between the first "
           "two and 1 line."},
          {{4, 0}, "corner (0, 0)", "Angle 90 degrees."},
          {{5}, "red line", "From (0, 0) to (3, 4). Length 5."}},
         6},
    };
    // Every case is drawn with the default world window, -2 to 9 by -1 to 13, in a 500 by 500
    // picture.
    for (const auto& c : cases) {
        // Puts the case's name on each failure inside the loop, including those raised in
        // ExpectParts.
        SCOPED_TRACE(c.what);
        const TPictureParts parts = Parts(c.things);
        EXPECT_EQ(parts.size(), c.count);
        ExpectParts(parts, c.expected);
    }
}

// Without a world window the overview says so but still counts the other parts.
TEST(PictureParts, NoWorldWindowIsSaid)
{
    // std::nullopt leaves the world window unset, though the picture is still 500 by 500. The only
    // other part is a y axis from 0 to 3, drawn at x = 1.
    const TPictureParts parts = Parts({Axis(false, 0, 3, 1, Red)}, std::nullopt);
    EXPECT_EQ(parts[0].Facts, "No world window is set. 1 more part: 1 axis.");
    // DecimalTicks(0, 3) scales by 10 to the power -1 here. Tick 4 carries label 5, at 5 × 10^-1 =
    // 0.5, and the note at child 28 follows 28 ticks labelled 1 to 28.
    ExpectParts(
        parts,
        {{{1, 4}, "tick 5", "Label 5 at y = 0.5."},
         {{1, 28}, "scale note", "\"*10\" and -1: each label times 10 to the power -1 is its place on the axis."}});
}

TEST(PictureParts, AThingDrawnAgainAddsOnlyThePixelsItCoversNow)
{
    TPictureDrawing drawing;
    // Before any frame or thing, the drawing has no parts, not even the overview.
    EXPECT_TRUE(drawing.Parts().empty());
    // SetFrame reports true when the frame changes; the same window and size again reports false.
    EXPECT_TRUE(drawing.SetFrame(TWorldWindow{-2, 9, -1, 13}, {500, 500}));
    EXPECT_FALSE(drawing.SetFrame(TWorldWindow{-2, 9, -1, 13}, {500, 500}));
    // The last member is the line's box in picture pixels, left, top, right, bottom, with right
    // and bottom excluded.
    TDrawnLine line{{0, 0}, {1, 1}, Red, {10, 10, 20, 20}};
    EXPECT_TRUE(drawing.Add(line));
    // Add reports false when the thing brings no new pixels, as with the same line and box again.
    EXPECT_FALSE(drawing.Add(line));
    // A wider pen covers more.
    line.Box = {9, 9, 20, 20};
    // A box one pixel further left and up adds pixels, so Add reports true.
    EXPECT_TRUE(drawing.Add(line));
    line.Box = {10, 10, 21, 21};
    // One pixel further right and down also adds pixels.
    EXPECT_TRUE(drawing.Add(line));
    EXPECT_FALSE(drawing.Add(line));
    ASSERT_EQ(drawing.Parts().size(), 2u);
    // The part's box is the union of every box drawn for it: {9, 9, 20, 20} with {10, 10, 21, 21}
    // gives {9, 9, 21, 21}.
    EXPECT_EQ(drawing.Parts()[1].Box, (TBox{9, 9, 21, 21}));
    // In another colour, another thing.
    line.Colour = Teal;
    // The same ends in another colour count as a second line, so there are three parts.
    EXPECT_TRUE(drawing.Add(line));
    EXPECT_EQ(drawing.Parts().size(), 3u);

    // After Fill the parts list is empty again.
    drawing.Fill();
    EXPECT_TRUE(drawing.Parts().empty());
}

// Compares two trees part by part, boxes included, recursing into the children. A size mismatch
// fails the ASSERT, which returns only from the current level.
void ExpectSameParts(const TPictureParts& parts, const TPictureParts& expected)
{
    ASSERT_EQ(parts.size(), expected.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].Name, expected[i].Name);
        EXPECT_EQ(parts[i].Facts, expected[i].Facts) << expected[i].Name;
        EXPECT_EQ(parts[i].Box, expected[i].Box) << expected[i].Name;
        EXPECT_EQ(parts[i].Partner, expected[i].Partner) << expected[i].Name;
        ExpectSameParts(parts[i].Children, expected[i].Children);
    }
}

// Each of the first two triangles tells of the other, and the first alone of
// being alone: however triangles come and grow, the parts read as those of
// the same triangles drawn once.
TEST(PictureParts, TrianglesDrawnAgainReadAsIfDrawnOnce)
{
    // Three triangles; only the first two are joined by a map.
    TDrawnTriangle first = Triangle({0, 0}, {4, 1}, {1, 4}, Teal);
    TDrawnTriangle second = Triangle({6, 5}, {-1, 3}, {8, 12}, Purple);
    TDrawnTriangle third = Triangle({1, 1}, {2, 1}, {1, 3}, Red);
    TPictureDrawing drawing;
    drawing.SetFrame(TWorldWindow{-2, 9, -1, 13}, {500, 500});
    drawing.Add(first);
    // Drawn alone, first must read as Parts({first}): the only triangle, with no map.
    ExpectSameParts(drawing.Parts(), Parts({first}));
    drawing.Add(second);
    drawing.Add(third);
    // Once the others come, first's words tell of second and the map, as if all three had been
    // drawn together.
    ExpectSameParts(drawing.Parts(), Parts({first, second, third}));
    // Grown through pointers, so that Parts rebuilds from the grown triangles and the boxes must
    // match as well as the words.
    for (TDrawnTriangle* grown : {&first, &second, &third}) {
        // Sides[0] grows by the box 100 to 110, so the Add brings new pixels and reports true.
        grown->Sides[0] = Union(grown->Sides[0], {100, 100, 110, 110});
        EXPECT_TRUE(drawing.Add(*grown));
        ExpectSameParts(drawing.Parts(), Parts({first, second, third}));
    }
}

TEST(PictureParts, ASmallerPictureCutsTheBoxesAndAnotherWorldWindowIsSaid)
{
    TPictureDrawing drawing;
    drawing.SetFrame(TWorldWindow{-2, 9, -1, 13}, {500, 500});
    drawing.Add(TDrawnLine{{0, 0}, {1, 1}, Red, {90, 90, 120, 120}});
    // The overview's words before the picture shrinks.
    const std::string words = drawing.Parts()[0].Facts;
    // Only the picture size changes, to 100 by 95, and SetFrame still reports a change.
    EXPECT_TRUE(drawing.SetFrame(TWorldWindow{-2, 9, -1, 13}, {100, 95}));
    EXPECT_EQ(drawing.Parts()[0].Box, (TBox{0, 0, 100, 95}));
    // The line's box is cut to the picture: right 120 becomes 100, and bottom 120 becomes 95.
    EXPECT_EQ(drawing.Parts()[1].Box, (TBox{90, 90, 100, 95}));
    // The world window is the same, so the overview's words are too.
    EXPECT_EQ(drawing.Parts()[0].Facts, words);
    // Pixels cut off are gone: a larger picture again does not bring them back.
    EXPECT_TRUE(drawing.SetFrame(TWorldWindow{-2, 9, -1, 13}, {500, 500}));
    // Enlarging the picture keeps the cut box.
    EXPECT_EQ(drawing.Parts()[1].Box, (TBox{90, 90, 100, 95}));
    // Drawn again, they are the part's once more.
    EXPECT_TRUE(drawing.Add(TDrawnLine{{0, 0}, {1, 1}, Red, {90, 90, 120, 120}}));
    // The full box again, from the line drawn anew.
    EXPECT_EQ(drawing.Parts()[1].Box, (TBox{90, 90, 120, 120}));
    // A new window changes the frame, and the overview tells of it.
    EXPECT_TRUE(drawing.SetFrame(TWorldWindow{0, 1, 0, 1}, {500, 500}));
    EXPECT_EQ(drawing.Parts()[0].Facts, "The world window: x from 0 to 1, y from 0 to 1. 1 more part: 1 line.");
}

TEST(PictureParts, BeyondTheFirstThirtyTwoThingsOnlyMoreIsSaid)
{
    TPictureDrawing drawing;
    // 32 lines with distinct ends, each added and listed.
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(drawing.Add(TDrawnLine{{0, 0}, {double(i), 1}, Red, {}}));
    // The 33rd still reports true but is not listed; the overview then adds that more was drawn.
    EXPECT_TRUE(drawing.Add(TDrawnLine{{0, 0}, {32, 1}, Red, {}}));
    // Past that, Add reports false.
    EXPECT_FALSE(drawing.Add(TDrawnLine{{0, 0}, {33, 1}, Red, {}}));
    const TPictureParts parts = drawing.Parts();
    // The overview plus the 32 listed lines.
    EXPECT_EQ(parts.size(), 33u);
    EXPECT_EQ(parts[0].Facts, "No world window is set. 32 more parts: 32 lines, and more drawn than listed.");
}

TEST(PictureParts, BoxesStayInsideThePicture)
{
    // A 500 by 400 picture: every box is clipped to x from 0 to 500 and y from 0 to 400.
    const TPictureSize picture{500, 400};
    const struct {
        const char* what;
        TBox box, expected;
    } cases[] = {
        // Up to, not including, the end with the larger coordinate.
        {"horizontal line", LineBox(picture, 20, 10, 10, 10, 1), {10, 10, 20, 11}},
        {"vertical line", LineBox(picture, 5, 10, 5, 30, 1), {5, 10, 6, 30}},
        {"a line of no length", LineBox(picture, 5, 10, 5, 10, 1), {5, 10, 6, 11}},
        // The row above, as the canvas draws it.
        {"2 pixels wide", LineBox(picture, 10, 10, 20, 10, 2), {10, 9, 20, 11}},
        {"3 pixels wide, along", LineBox(picture, 10, 10, 10, 20, 3), {9, 10, 12, 20}},
        // GDI's far end pixel too.
        {"2 pixels wide, slanted", LineBox(picture, 0, 0, 40, 30, 2), {0, 0, 42, 32}},
        {"slanted", LineBox(picture, 0, 0, 40, 30, 1), {0, 0, 41, 31}},
        {"beyond every edge", LineBox(picture, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 5), {0, 0, 500, 400}},
        {"wholly left", LineBox(picture, INT_MIN, 10, -1, 10, 1), {0, 10, 0, 11}},
        {"text", TextBox(picture, 30, 40, 12, 13), {30, 40, 42, 53}},
        {"text past the end of the Integer range", TextBox(picture, INT_MAX, INT_MAX, 50, 50), {500, 400, 500, 400}},
        {"corner", CornerBox(picture, 0, 399), {0, 396, 4, 400}},
        {"corner at the Integer range's end", CornerBox(picture, INT_MIN, INT_MAX), {0, 400, 0, 400}},
        {"union", Union(TBox{1, 2, 3, 4}, TBox{5, 0, 6, 1}), {1, 0, 6, 4}},
        {"union with an empty box", Union(TBox{0, 0, 0, 0}, TBox{5, 5, 6, 6}), {5, 5, 6, 6}},
    };
    // Traced cases: a 2-pixel pen on (10, 10)-(20, 10) also takes the row above, so top 9 and
    // bottom 11. Ends at INT_MIN and INT_MAX clip to the whole picture. A line wholly left of the
    // picture keeps zero width at left 0. Union ignores an empty box.
    for (const auto& c : cases)
        EXPECT_EQ(c.box, c.expected) << c.what;
}

}  // namespace
