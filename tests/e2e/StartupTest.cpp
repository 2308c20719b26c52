// SPDX-License-Identifier: MIT
#include "MorvaneTest.h"

#include <sstream>

namespace {

using StartupTest = MorvaneTest;

// The first pixel that is not white, if any, and how many there are.
std::string NonWhite(const Pixels& pixels)
{
    int count = 0;
    // Streamed, not added up: GCC 12 at -O3 sees a false overlap (-Wrestrict)
    // in "literal" + std::string.
    std::ostringstream first;
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column)
            if (pixels.At(column, row) != 0xFFFFFF && count++ == 0)
                first << "(" << column << ", " << row << ") is " << Hex(pixels.At(column, row));
    return count == 0 ? std::string() : std::to_string(count) + " pixels not white, first " + first.str();
}

TEST_F(StartupTest, PlacesBothWindowsWithAWhitePictureAndActivatesTheControlPanel)
{
    const Rect panelFrame{9, 43, 210, 119};
    WaitUntil([&] {
        const auto panelRect = x.FrameRect(panel);
        const auto drawingRect = x.FrameRect(drawing);
        const auto drawingClient = x.ClientRect(drawing);
        return panelRect == panelFrame && drawingRect && drawingRect->x == 220 && drawingRect->y == 40 &&
               drawingClient && drawingClient->width == scene::PictureSize &&
               drawingClient->height == scene::PictureSize;
    });
    const auto panelRect = x.FrameRect(panel);
    const auto drawingRect = x.FrameRect(drawing);
    const auto drawingClient = x.ClientRect(drawing);
    ASSERT_TRUE(panelRect && drawingRect && drawingClient);
    EXPECT_EQ(*panelRect, panelFrame);
    EXPECT_EQ(drawingRect->x, 220);
    EXPECT_EQ(drawingRect->y, 40);
    EXPECT_EQ(drawingClient->width, scene::PictureSize);
    EXPECT_EQ(drawingClient->height, scene::PictureSize);
    EXPECT_FALSE(panelRect->Overlaps(*drawingRect)) << *panelRect << " and " << *drawingRect;

    std::string problem = "nothing captured";
    WaitUntil([&] {
        const auto picture = Picture();
        problem = picture ? NonWhite(*picture) : "nothing captured";
        return problem.empty();
    });
    EXPECT_EQ(problem, "");

    WaitUntil([&] { return x.ActiveWindow() == panel; });
    EXPECT_EQ(x.ActiveWindow(), panel) << "the drawing window is " << drawing;
    EXPECT_EQ(x.FocusedWindow(), panel) << "the drawing window is " << drawing;
}

}  // namespace
