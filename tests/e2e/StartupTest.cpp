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
    ASSERT_NO_FATAL_FAILURE(ExpectDesignedGeometry());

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
