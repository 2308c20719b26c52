// SPDX-License-Identifier: MIT
#include "MorvaneTest.h"

#include "ScenePicture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

// with-xvfb's openbox now and then fails to open the display and is gone;
// then the tests start their own, since they check the frames.
class WindowManager : public testing::Environment {
public:
    void SetUp() override
    {
        XDisplay x;
        if (!x.Ok() || WaitUntil([&] { return x.HasWindowManager(); }, std::chrono::seconds(5)))
            return;
        std::cerr << "no window manager on the display: starting openbox\n";
        openbox_ = std::make_unique<Process>("/usr/bin/openbox", std::vector<std::string>{"--sm-disable"});
        WaitUntil([&] { return x.HasWindowManager(); });
    }

    void TearDown() override { openbox_.reset(); }

private:
    std::unique_ptr<Process> openbox_;
};

[[maybe_unused]] testing::Environment* const windowManager = testing::AddGlobalTestEnvironment(new WindowManager);

}  // namespace

void MorvaneTest::SetUp()
{
    ASSERT_TRUE(x.Ok()) << "no X display with XTest at DISPLAY";
    ASSERT_TRUE(x.HasWindowManager()) << "no window manager on the display";
    standardErrorPath_ = testing::TempDir() + "morvane-" + std::to_string(getpid()) + ".stderr";
    ASSERT_NO_FATAL_FAILURE(Start(morvane, panel, drawing, standardErrorPath_));
}

void MorvaneTest::Start(std::unique_ptr<Process>& program, Window& panelWindow, Window& drawingWindow,
                        const std::string& standardErrorPath)
{
    program = std::make_unique<Process>(MORVANE_BINARY, Arguments(), Environment(), standardErrorPath);
    ASSERT_TRUE(program->Started()) << "cannot start " << MORVANE_BINARY;

    // Generous: the first start on a busy machine loads Qt and its fonts cold.
    const bool mapped = WaitUntil(
        [&] {
        const auto foundPanel = x.FindClient(program->Pid(), "Control Panel");
        const auto foundDrawing = x.FindClient(program->Pid(), "Morvane");
        if (!foundPanel || !foundDrawing)
            return false;
        panelWindow = *foundPanel;
        drawingWindow = *foundDrawing;
        return x.Viewable(panelWindow) && x.Viewable(drawingWindow) && x.Extents(panelWindow) &&
               x.Extents(drawingWindow);
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(mapped) << "the two windows of pid " << program->Pid()
                        << " did not appear; morvane: " << program->WaitForEnd({})
                        << "; clients: " << x.DescribeClients();

    // The program places its windows again once it knows their frames:
    // the places count when they no longer change.
    std::optional<Rect> lastPanel, lastDrawing;
    int unchanged = 0;
    const bool settled = WaitUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        const auto panelRect = x.FrameRect(panelWindow);
        const auto drawingRect = x.FrameRect(drawingWindow);
        unchanged = panelRect && panelRect == lastPanel && drawingRect == lastDrawing ? unchanged + 1 : 0;
        lastPanel = panelRect;
        lastDrawing = drawingRect;
        return unchanged >= 3;
    });
    ASSERT_TRUE(settled) << "the windows keep moving";
}

void MorvaneTest::TearDown()
{
    if (HasFailure()) {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        const auto screen = x.Ok() ? x.CaptureRoot() : std::nullopt;
        if (screen && WritePpm(*screen, name + ".ppm"))
            std::cerr << "screen saved in " << name << ".ppm\n";
    }
    morvane.reset();
    std::filesystem::remove(standardErrorPath_);
}

std::string MorvaneTest::StandardError() const
{
    std::ifstream file(standardErrorPath_);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void MorvaneTest::ExpectDesignedGeometry()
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
}

void MorvaneTest::Click(scene::Point point, std::optional<Window> onPanel)
{
    const std::optional<Rect> client = x.ClientRect(onPanel.value_or(panel));
    ASSERT_TRUE(client) << "the control panel is gone";
    x.Click(client->x + point.column, client->y + point.row);
}

std::vector<std::string> MorvaneTest::AwaitScene(int axisWidth, std::optional<Window> of)
{
    std::vector<std::string> problems{"nothing captured"};
    WaitUntil([&] {
        const auto picture = x.Capture(of.value_or(drawing), scene::PictureSize, scene::PictureSize);
        problems = picture ? SceneProblems(*picture, axisWidth) : std::vector<std::string>{"nothing captured"};
        return problems.empty();
    });
    return problems;
}
