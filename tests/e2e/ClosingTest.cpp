// SPDX-License-Identifier: MIT
#include "MorvaneTest.h"
#include "ScenePicture.h"

#include <algorithm>
#include <thread>

namespace {

// The parameter is how many times Draw is clicked before Exit.
class ExitButtonTest : public MorvaneTest, public testing::WithParamInterface<int> {};

TEST_P(ExitButtonTest, EndsTheProgramWithCodeZero)
{
    // With the values 0 and 1 below, Exit is tried both on the untouched picture and after one
    // Draw.
    for (int click = 0; click < GetParam(); ++click)
        ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
}

INSTANTIATE_TEST_SUITE_P(AfterDrawClicks, ExitButtonTest, testing::Values(0, 1));

using ExitOrderTest = MorvaneTest;

// "Exit" hides the drawing window itself; the control panel goes only with the program.
TEST_F(ExitOrderTest, TheDrawingWindowLeavesTheScreenBeforeThePanel)
{
    // Watching starts before the click, so neither unmapping can be missed; the order is read back
    // for the same two windows.
    x.WatchUnmapping({panel, drawing});
    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    const std::vector<Window> order = x.UnmappingOrder({panel, drawing});
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    const auto name = [&](Window window) { return window == drawing ? "drawing window" : "control panel"; };
    // Both windows must have gone; when fewer did, the message names the one that went, or none.
    ASSERT_EQ(order.size(), 2u) << "only the " << (order.empty() ? "none" : name(order[0])) << " went";
    EXPECT_EQ(order[0], drawing) << "first went the " << name(order[0]);
}

enum class CloseRequest { ThroughWindowManager, DeleteWindowMessage };

class CloseDrawingWindowTest : public MorvaneTest, public testing::WithParamInterface<CloseRequest> {
protected:
    void Close(Window window)
    {
        // The parameter picks how the close is asked for: through the window manager, or by
        // sending the delete-window message to the window.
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
    // These names end the generated test names, as in
    // Requests/CloseDrawingWindowTest.EndsTheProgramWithCodeZero/ThroughWindowManager.
    return info.param == CloseRequest::ThroughWindowManager ? "ThroughWindowManager" : "DeleteWindowMessage";
});

using CloseControlPanelTest = MorvaneTest;

TEST_F(CloseControlPanelTest, HidesItAndKeepsTheDrawingUntilThatIsClosed)
{
    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    // The x axis shows that the picture is drawn.
    std::optional<Pixels> drawn;
    // Polls until the pixel at column 250 on the axis row is red, and keeps that capture to
    // compare with later.
    ASSERT_TRUE(WaitUntil([&] {
        drawn = Picture();
        return drawn && drawn->At(250, scene::AxisRow) == scene::Red;
    })) << "no axis after Draw";

    x.CloseThroughWindowManager(panel);
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(panel); })) << "the control panel is still shown";
    // The half-second pause gives the program time to end if closing the panel were to end it;
    // WaitForEnd({}) in the message reports how it ended only in that case.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(morvane->Running()) << morvane->WaitForEnd({});
    EXPECT_FALSE(x.Viewable(panel));
    EXPECT_TRUE(x.Viewable(drawing));
    // Hiding the panel must leave the drawing window's picture exactly as it was after Draw.
    EXPECT_TRUE(Picture() == drawn) << "the picture changed";

    x.CloseThroughWindowManager(drawing);
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
}

// People compare two at once: the second's windows open over the first's,
// so each is brought to the front before it is clicked or read.
using TwoProgramsTest = MorvaneTest;

TEST_F(TwoProgramsTest, EachDrawsItsOwnPictureAndEachExitEndsOnlyItsOwnProgram)
{
    std::unique_ptr<Process> second;
    Window secondPanel = 0, secondDrawing = 0;
    ASSERT_NO_FATAL_FAILURE(Start(second, secondPanel, secondDrawing));
    // Activation is asked for and then awaited until the window is the active one, since the
    // second program's windows open over the first's.
    auto toFront = [&](Window window) {
        x.Activate(window);
        return WaitUntil([&] { return x.ActiveWindow() == window; });
    };
    auto white = [&](Window window) {
        // Captures the picture-sized square at the client origin; the answer is true only when a
        // capture came back and every pixel in it is white.
        const auto picture = CaptureClient(window, Rect{0, 0, scene::PictureSize, scene::PictureSize});
        return picture && std::all_of(picture->rgb.begin(), picture->rgb.end(),
                                      [](std::uint32_t colour) { return colour == scene::White; });
    };

    ASSERT_TRUE(toFront(panel));
    ASSERT_NO_FATAL_FAILURE(Click(DrawButton));
    ASSERT_TRUE(toFront(drawing));
    std::vector<std::string> problems = AwaitScene(1);
    EXPECT_TRUE(problems.empty()) << "the first program's picture:\n" << Joined(problems);
    ASSERT_TRUE(toFront(secondDrawing));
    EXPECT_TRUE(white(secondDrawing)) << "the second program's picture changed with the first's Draw";

    ASSERT_TRUE(toFront(secondPanel));
    ASSERT_NO_FATAL_FAILURE(Click(DrawButton, secondPanel));
    ASSERT_TRUE(toFront(secondDrawing));
    problems = AwaitScene(1, secondDrawing);
    EXPECT_TRUE(problems.empty()) << "the second program's picture:\n" << Joined(problems);

    ASSERT_TRUE(toFront(panel));
    ASSERT_NO_FATAL_FAILURE(Click(ExitButton));
    EXPECT_EQ(morvane->WaitForEnd(), "exit code 0");
    // The second program must outlive the first's Exit, and its picture must still show the whole
    // scene afterwards.
    EXPECT_TRUE(second->Running()) << "the first program's Exit ended the second: " << second->WaitForEnd({});
    problems = AwaitScene(1, secondDrawing);
    EXPECT_TRUE(problems.empty()) << "the second program's picture once the first ended:\n" << Joined(problems);

    ASSERT_NO_FATAL_FAILURE(Click(ExitButton, secondPanel));
    EXPECT_EQ(second->WaitForEnd(), "exit code 0");
}

}  // namespace
