// SPDX-License-Identifier: MIT
#include "MorvaneTest.h"
#include "ScenePicture.h"

#include <cstdlib>
#include <sstream>

namespace {

using namespace scene;

using DrawTest = MorvaneTest;

TEST_F(DrawTest, DrawsAxesAndBothTrianglesThenWidensTheAxesOnTheSecondClick)
{
    std::optional<Pixels> first;
    // Starts as a problem, so a wait that never captures anything still leaves the assertion below
    // failing.
    std::vector<std::string> problems{"nothing captured"};
    auto awaitPicture = [&](int axisWidth, std::optional<Pixels>& picture) {
        WaitUntil([&] {
            picture = Picture();
            // Each poll captures again; a failed capture counts as a problem. The result of
            // WaitUntil is dropped, and the assertion after each call reads problems instead.
            problems = picture ? SceneProblems(*picture, axisWidth) : std::vector<std::string>{"nothing captured"};
            return problems.empty();
        });
    };

    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    awaitPicture(1, first);
    ASSERT_TRUE(problems.empty()) << "after one Draw:\n" << Joined(problems);

    std::optional<Pixels> second;
    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    awaitPicture(2, second);
    ASSERT_TRUE(problems.empty()) << "after two Draws:\n" << Joined(problems);

    // Only the axes and their marks grew; every other pixel stayed.
    for (int row = 0; row < PictureSize; ++row)
        for (int column = 0; column < PictureSize; ++column)
            if (second->At(column, row) != first->At(column, row)) {
                // A pixel within 4 of the axis row or column counts as near an axis; a changed
                // pixel passes only when it is near an axis and has turned red, since the second
                // Draw widens the axes from 1 to 2.
                const bool byAxis = std::abs(row - AxisRow) <= 4 || std::abs(column - AxisColumn) <= 4;
                if (!byAxis || second->At(column, row) != Red)
                    problems.push_back(At(column, row) + " went from " + Hex(first->At(column, row)) + " to " +
                                       Hex(second->At(column, row)));
            }
    EXPECT_TRUE(problems.empty()) << Joined(problems);

    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
}

}  // namespace
