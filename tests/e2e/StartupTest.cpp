// SPDX-License-Identifier: MIT
#include "MorvaneTest.h"
#include "ScenePicture.h"

namespace {

using StartupTest = MorvaneTest;

// After the geometry checks pass without a fatal failure, polls captures until one is wholly
// white, keeping the last reason otherwise, then waits for the control panel to be active and
// expects it focused too.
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
