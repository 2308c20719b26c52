// SPDX-License-Identifier: MIT
#include "MorvaneTest.h"

#include <thread>

namespace {

class ExitButtonTest : public MorvaneTest, public testing::WithParamInterface<int> {};

TEST_P(ExitButtonTest, EndsTheProgramWithCodeZero)
{
    for (int click = 0; click < GetParam(); ++click)
        ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(AfterDrawClicks, ExitButtonTest, testing::Values(0, 1));

enum class CloseRequest { ThroughWindowManager, DeleteWindowMessage };

class CloseDrawingWindowTest : public MorvaneTest, public testing::WithParamInterface<CloseRequest> {
protected:
    void Close(Window window)
    {
        if (GetParam() == CloseRequest::ThroughWindowManager)
            x.CloseThroughWindowManager(window);
        else
            x.SendDeleteWindow(window);
    }
};

TEST_P(CloseDrawingWindowTest, EndsTheProgramWithCodeZero)
{
    Close(drawing);
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(Requests, CloseDrawingWindowTest,
                         testing::Values(CloseRequest::ThroughWindowManager, CloseRequest::DeleteWindowMessage),
                         [](const auto& info) {
    return info.param == CloseRequest::ThroughWindowManager ? "ThroughWindowManager" : "DeleteWindowMessage";
});

using CloseControlPanelTest = MorvaneTest;

TEST_F(CloseControlPanelTest, HidesItAndKeepsTheDrawingUntilThatIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    // The x axis shows that the picture is drawn.
    std::optional<Pixels> drawn;
    ASSERT_TRUE(WaitUntil([&] {
        drawn = Picture();
        return drawn && drawn->At(250, scene::AxisRow) == scene::Red;
    })) << "no axis after Draw";

    x.CloseThroughWindowManager(panel);
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(panel); })) << "the control panel is still shown";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(morvane->Running()) << morvane->WaitForEnd({});
    EXPECT_FALSE(x.Viewable(panel));
    EXPECT_TRUE(x.Viewable(drawing));
    EXPECT_TRUE(Picture() == drawn) << "the picture changed";

    x.CloseThroughWindowManager(drawing);
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
}

}  // namespace
