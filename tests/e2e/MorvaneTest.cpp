// SPDX-License-Identifier: MIT
#include "MorvaneTest.h"

#include "ScenePicture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

// Splits MORVANE_E2E_COMMAND at any run of whitespace, so no single word can hold a space; "wine
// /path/morvane.exe" gives the two words "wine" and "/path/morvane.exe", and an unset or empty
// variable gives just this build's binary.
std::vector<std::string> ProgramCommand()
{
    const char* command = std::getenv("MORVANE_E2E_COMMAND");
    if (!command || !*command)
        return {MORVANE_BINARY};
    std::istringstream words(command);
    return {std::istream_iterator<std::string>(words), {}};
}

// Reads the variable again on each call; unset means "window-manager", and any other unknown value
// fails the current test through EXPECT_EQ but still falls back to WindowManager.
Frames FramesOnDisplay()
{
    const char* frames = std::getenv("MORVANE_E2E_FRAMES");
    const std::string name = frames ? frames : "window-manager";
    if (name == "wine")
        return Frames::WineUnderWindowManager;
    if (name == "program")
        return Frames::Program;
    EXPECT_EQ(name, "window-manager") << "MORVANE_E2E_FRAMES";
    return Frames::WindowManager;
}

// Runs the command's first word with `reg` arguments: with data, "reg add KEY /v NAME /f /t TYPE
// /d DATA"; without, "reg delete KEY /v NAME /f". Its standard error goes to /dev/null, and only
// exit code 0 counts as success.
bool SetWineRegistryValue(const std::string& key, const std::string& name, const std::optional<std::string>& data,
                          const std::string& type)
{
    std::vector<std::string> arguments{"reg", data ? "add" : "delete", key, "/v", name, "/f"};
    if (data)
        arguments.insert(arguments.end(), {"/t", type, "/d", *data});
    Process reg(ProgramCommand().front(), arguments, {}, "/dev/null");
    return reg.WaitForEnd() == "exit code 0";
}

namespace {

// The frame of a sizeable window with a caption that Wine 8 gives at 96
// pixels per inch, as it draws it with Decorated=N.
constexpr FrameExtents WineFrame{4, 4, 23, 4};

// Adds the frame around a client rectangle: with left 4, top 23, right 4 and bottom 4, a client at
// (20, 66) of 500 by 500 grows to (16, 43) of 508 by 527.
Rect Grown(const Rect& rect, const FrameExtents& frame)
{
    return {rect.x - int(frame.left), rect.y - int(frame.top), rect.width + int(frame.left + frame.right),
            rect.height + int(frame.top + frame.bottom)};
}

// The inverse of Grown: Shrunk(Grown(r, f), f) gives r back.
Rect Shrunk(const Rect& rect, const FrameExtents& frame)
{
    return {rect.x + int(frame.left), rect.y + int(frame.top), rect.width - int(frame.left + frame.right),
            rect.height - int(frame.top + frame.bottom)};
}

// The longest run of white pixels on a line of the picture: first, length.
template <class At>
std::pair<int, int> LongestWhiteRun(int length, At at)
{
    std::pair<int, int> longest{0, 0};
    // Index `length` acts as a sentinel that closes the last run; only exactly 0xFFFFFF counts as
    // white. For W W B W W W, the run (0, 2) closes at i 2 and (3, 3) at i 6, so (3, 3) is
    // returned; with no white pixel the result stays (0, 0).
    for (int start = 0, i = 0; i <= length; ++i)
        if (i == length || at(i) != 0xFFFFFF) {
            // The strict comparison keeps the first of several equally long runs.
            if (i - start > longest.second)
                longest = {start, i - start};
            // The next run can only start after the pixel that ended this one.
            start = i + 1;
        }
    return longest;
}

// with-xvfb's openbox now and then fails to open the display and is gone;
// then the tests start their own, since they check the frames.
class WindowManager : public testing::Environment {
public:
    // Waits up to 5 seconds for a window manager already on the display, and starts openbox only
    // if none appears.
    void SetUp() override
    {
        XDisplay x;
        // Without a display there is nothing to manage; MorvaneTest::SetUp then fails each test on
        // its own assertion.
        if (!x.Ok() || WaitUntil([&] { return x.HasWindowManager(); }, std::chrono::seconds(5)))
            return;
        std::cerr << "no window manager on the display: starting openbox\n";
        openbox_ = std::make_unique<Process>("/usr/bin/openbox", std::vector<std::string>{"--sm-disable"});
        // The result is not checked here: MorvaneTest::SetUp asserts that a window manager is
        // present before every test.
        WaitUntil([&] { return x.HasWindowManager(); });
    }

    // Destroying the Process kills openbox if it is still running; the pointer is null when the
    // display already had a window manager.
    void TearDown() override { openbox_.reset(); }

private:
    std::unique_ptr<Process> openbox_;
};

// Registered during static initialisation, before main; gtest owns the environment and runs its
// SetUp before any test.
[[maybe_unused]] testing::Environment* const windowManager = testing::AddGlobalTestEnvironment(new WindowManager);

// With Frames::Program, Wine draws the frames itself for the whole run.
// Under Wine the windows are managed by the window manager, as on a user's
// desktop, for the whole run: scripts/with-wine leaves them unmanaged
// (Managed=N) for the in-process suites, and gets that back afterwards.
class WineOwnFrames : public testing::Environment {
public:
    // Changes nothing for the window-manager mode. Under Wine it turns on Managed for the whole
    // run, and sets Decorated to N only in Program mode. Otherwise it deletes Decorated, so that
    // an earlier run that was cut short cannot leave Wine drawing frames.
    void SetUp() override
    {
        if (FramesOnDisplay() == Frames::WindowManager)
            return;
        EXPECT_TRUE(SetWineRegistryValue(Key, "Managed", "Y")) << "wine reg add Managed";
        if (FramesOnDisplay() == Frames::Program)
            EXPECT_TRUE(SetWineRegistryValue(Key, "Decorated", "N")) << "wine reg add Decorated";
        else
            SetWineRegistryValue(Key, "Decorated", std::nullopt);  // left by a run that was cut short
    }
    // Undoes SetUp in reverse order: removes Decorated in Program mode, then sets Managed back to
    // N.
    void TearDown() override
    {
        if (FramesOnDisplay() == Frames::WindowManager)
            return;
        if (FramesOnDisplay() == Frames::Program)
            SetWineRegistryValue(Key, "Decorated", std::nullopt);
        SetWineRegistryValue(Key, "Managed", "N");
    }

private:
    // The key of Wine's X11 driver, which holds both the Managed and Decorated values.
    static constexpr const char* Key = "HKCU\\Software\\Wine\\X11 Driver";
};

[[maybe_unused]] testing::Environment* const wineOwnFrames = testing::AddGlobalTestEnvironment(new WineOwnFrames);

}  // namespace

// The standard-error file is named by this test process's pid. Start fills morvane, panel and
// drawing, and TearDown removes the file.
void MorvaneTest::SetUp()
{
    ASSERT_TRUE(x.Ok()) << "no X display with XTest at DISPLAY";
    ASSERT_TRUE(x.HasWindowManager()) << "no window manager on the display";
    standardErrorPath_ = testing::TempDir() + "morvane-" + std::to_string(getpid()) + ".stderr";
    // ASSERT_NO_FATAL_FAILURE is needed because an ASSERT inside Start returns only from Start,
    // not from SetUp.
    ASSERT_NO_FATAL_FAILURE(Start(morvane, panel, drawing, standardErrorPath_));
}

// The command's first word becomes the program path and its remaining words lead the arguments,
// before Arguments(). For "wine /p/morvane.exe" with {"--what"}, the path is "wine" and the
// arguments are "/p/morvane.exe --what".
void MorvaneTest::Start(std::unique_ptr<Process>& program, Window& panelWindow, Window& drawingWindow,
                        const std::string& standardErrorPath)
{
    std::vector<std::string> command = ProgramCommand();
    const std::string path = command.front();
    // Removed because Process itself puts the path in argv[0].
    command.erase(command.begin());
    const std::vector<std::string> arguments = Arguments();
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Environment() is virtual, so a subclass such as a parameterised desktop test can change what
    // the program sees.
    program = std::make_unique<Process>(path, command, Environment(), standardErrorPath);
    ASSERT_TRUE(program->Started()) << "cannot start " << path;

    // Generous: the first start on a busy machine loads Qt and its fonts cold.
    const bool mapped = WaitUntil(
        [&] {
        // The two windows are told apart by the program's pid and their titles.
        const auto foundPanel = x.FindClient(program->Pid(), "Control Panel");
        const auto foundDrawing = x.FindClient(program->Pid(), "Morvane");
        if (!foundPanel || !foundDrawing)
            return false;
        panelWindow = *foundPanel;
        drawingWindow = *foundDrawing;
        // Both windows must be viewable and have known frame extents before their places mean
        // anything.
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
        // Counts consecutive polls, 80 ms apart, in which both frame rectangles matched the
        // previous poll; any change resets the count to 0. The first poll always gives 0, because
        // the last rectangles start empty.
        unchanged = panelRect && panelRect == lastPanel && drawingRect == lastDrawing ? unchanged + 1 : 0;
        lastPanel = panelRect;
        lastDrawing = drawingRect;
        return unchanged >= 3;
    });
    ASSERT_TRUE(settled) << "the windows keep moving";

    // Only in Program mode does the X window include a frame drawn by the program, so only then is
    // ownFrame_ needed.
    if (FramesOnDisplay() != Frames::Program)
        return;
    // The white picture, the longest white runs across the middle of the
    // drawing window, is its client area (the frame's edges have white
    // lines too).
    WaitUntil([&] {
        // The whole X window of the drawing is captured, frame included.
        const auto window = x.ClientRect(drawingWindow);
        const auto pixels = window ? x.Capture(drawingWindow, window->width, window->height) : std::nullopt;
        if (!pixels)
            return false;
        const auto [left, width] = LongestWhiteRun(pixels->width,
                                                   [&](int column) { return pixels->At(column, pixels->height / 2); });
        const auto [top, height] = LongestWhiteRun(pixels->height,
                                                   [&](int row) { return pixels->At(pixels->width / 2, row); });
        // The frame is what lies outside the white runs. A 510-wide capture with its run at 5, 500
        // long, gives left 5 and right 5, and the vertical run gives top and bottom the same way.
        ownFrame_ = {left, pixels->width - left - width, top, pixels->height - top - height};
        // Runs of more than half the window in both directions mean the white picture is shown.
        // Whether the wait succeeds is not checked, so ownFrame_ keeps the last value computed.
        return width > pixels->width / 2 && height > pixels->height / 2;
    });
}

// In window-manager mode this is the managed frame. Under Wine it is the client rectangle grown by
// Wine's fixed frame, and in Program mode it is the X window itself.
std::optional<Rect> MorvaneTest::Outer(Window window)
{
    switch (FramesOnDisplay()) {
    case Frames::WindowManager:
        return x.FrameRect(window);
    case Frames::WineUnderWindowManager: {
        const auto client = x.ClientRect(window);
        return client ? std::optional<Rect>(Grown(*client, WineFrame)) : std::nullopt;
    }
    case Frames::Program:
        return x.ClientRect(window);
    }
    return std::nullopt;
}

// Only in Program mode does the X client rectangle include a drawn frame, which ownFrame_ then
// removes.
std::optional<Rect> MorvaneTest::ClientArea(Window window)
{
    const auto rect = x.ClientRect(window);
    if (FramesOnDisplay() != Frames::Program || !rect)
        return rect;
    return Shrunk(*rect, ownFrame_);
}

// `area` is relative to the client area and is shifted into the X window. In Program mode, with
// ownFrame_ left 4 and top 23, the point (0, 0) maps to (4, 23); in the other modes the shift is
// zero.
std::optional<Pixels> MorvaneTest::CaptureClient(Window window, const Rect& area)
{
    const auto rect = x.ClientRect(window);
    const auto client = ClientArea(window);
    if (!rect || !client)
        return std::nullopt;
    return x.Capture(window, Rect{area.x + client->x - rect->x, area.y + client->y - rect->y, area.width, area.height});
}

void MorvaneTest::TearDown()
{
    if (HasFailure()) {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised test names contain '/', which would make the file name a path into a
        // directory.
        std::replace(name.begin(), name.end(), '/', '_');
        const auto screen = x.Ok() ? x.CaptureRoot() : std::nullopt;
        if (screen && WritePpm(*screen, name + ".ppm"))
            std::cerr << "screen saved in " << name << ".ppm\n";
    }
    // The program is killed before its standard-error file is removed.
    morvane.reset();
    std::filesystem::remove(standardErrorPath_);
}

// Reads the whole file; if it cannot be opened, the result is empty.
std::string MorvaneTest::StandardError() const
{
    std::ifstream file(standardErrorPath_);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void MorvaneTest::ExpectDesignedGeometry()
{
    const Rect panelFrame{9, 43, 210, 119};
    // Waits for the designed values first, whatever the wait's result; the checks below then
    // report which values still differ.
    WaitUntil([&] {
        const auto panelRect = Outer(panel);
        const auto drawingRect = Outer(drawing);
        const auto drawingClient = ClientArea(drawing);
        return panelRect == panelFrame && drawingRect && drawingRect->x == 220 && drawingRect->y == 40 &&
               drawingClient && drawingClient->width == scene::PictureSize &&
               drawingClient->height == scene::PictureSize;
    });
    const auto panelRect = Outer(panel);
    const auto drawingRect = Outer(drawing);
    const auto drawingClient = ClientArea(drawing);
    ASSERT_TRUE(panelRect && drawingRect && drawingClient);
    EXPECT_EQ(*panelRect, panelFrame);
    EXPECT_EQ(drawingRect->x, 220);
    EXPECT_EQ(drawingRect->y, 40);
    EXPECT_EQ(drawingClient->width, scene::PictureSize);
    EXPECT_EQ(drawingClient->height, scene::PictureSize);
    // The panel's frame ends before x 219 (9 + 210), left of the drawing window's frame at 220.
    EXPECT_FALSE(panelRect->Overlaps(*drawingRect)) << *panelRect << " and " << *drawingRect;
}

void MorvaneTest::Click(scene::Point point, std::optional<Window> onPanel)
{
    // The point is relative to ClientArea, so in Program mode it lies inside the frame the program
    // draws.
    const std::optional<Rect> client = ClientArea(onPanel.value_or(panel));
    ASSERT_TRUE(client) << "the control panel is gone";
    x.Click(client->x + point.column, client->y + point.row);
}

std::vector<std::string> MorvaneTest::AwaitScene(int axisWidth, std::optional<Window> of)
{
    std::vector<std::string> problems{"nothing captured"};
    // Captures again until nothing differs; a failed capture counts as the problem "nothing
    // captured".
    WaitUntil([&] {
        const auto picture = CaptureClient(of.value_or(drawing), Rect{0, 0, scene::PictureSize, scene::PictureSize});
        problems = picture ? SceneProblems(*picture, axisWidth) : std::vector<std::string>{"nothing captured"};
        return problems.empty();
    });
    return problems;
}
