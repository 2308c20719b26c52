// SPDX-License-Identifier: MIT
#include "ControlPanel.h"

#include <gtest/gtest.h>

namespace {

// Half the cross product of b - a and c - a: positive when a, b, c run counterclockwise with y up,
// negative when clockwise. For (0, 0), (4, 1), (1, 4): (4·4 - 1·1) / 2 = 7.5.
double SignedArea(TVertex a, TVertex b, TVertex c)
{
    return ((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y)) / 2;
}

TEST(TransformPoint, MapsTheCornersOfTheTriangle)
{
    const struct {
        TVertex p;
        double x, y;
    } cases[] = {{{0, 0, 1}, 6, 5}, {{4, 1, 1}, -1, 3}, {{1, 4, 1}, 8, 12}, {{0.5, -0.25, 1}, 4.75, 4}};
    for (const auto& c : cases) {
        // W starts at 7 so that the test can see TransformPoint leave it alone.
        TVertex q{0, 0, 7};
        TransformPoint(c.p, q);
        EXPECT_EQ(q.X, c.x) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(q.Y, c.y) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(q.W, 7) << "W is left alone";
    }
}

TEST(TransformPoint, WorksInPlace)
{
    TVertex p{4, 1, 1};
    TransformPoint(p, p);
    EXPECT_EQ(p.X, -1);
    EXPECT_EQ(p.Y, 3);
    EXPECT_EQ(p.W, 1);
}

TEST(TransformPoint, TriplesAreasAndReversesOrientation)
{
    const TVertex p1{0, 0, 1}, p2{4, 1, 1}, p3{1, 4, 1};
    TVertex q1, q2, q3;
    TransformPoint(p1, q1);
    TransformPoint(p2, q2);
    TransformPoint(p3, q3);
    EXPECT_EQ(SignedArea(p1, p2, p3), 7.5);
    // -22.5 is 7.5 times the map's determinant, -3.
    EXPECT_EQ(SignedArea(q1, q2, q3), -22.5);
}

}  // namespace
