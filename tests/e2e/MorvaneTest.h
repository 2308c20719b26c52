// SPDX-License-Identifier: MIT
#pragma once
// Each test runs its own morvane on the display and waits for both of its
// windows; whatever is left of the process goes in teardown.

#include "Process.h"
#include "Scene.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

constexpr scene::Point DrawButton = scene::DrawButtonCentre;
constexpr scene::Point ExitButton = scene::ExitButtonCentre;

// How the program is started: MORVANE_E2E_COMMAND split at its spaces (such
// as "wine /path/morvane.exe"), or else this build's program.
std::vector<std::string> ProgramCommand();

// Who draws the windows' frames, as MORVANE_E2E_FRAMES says:
// - WindowManager ("window-manager", the default): the window manager, around
//   the client area; the program places the frames where it wants them (Qt).
// - WineUnderWindowManager ("wine"): the window manager, around the client
//   area that Wine placed where a frame of its own would have put it, so the
//   client rectangles are what Wine's frame leaves of the designed ones.
// - Program ("program", Wine with Decorated=N): the program itself, inside
//   its X window, which is then the outer rectangle.
enum class Frames { WindowManager, WineUnderWindowManager, Program };
Frames FramesOnDisplay();

// Sets a value of Wine's registry (with `wine reg`, the command's first
// word) for the programs started from then on; without data, removes it.
// Whether that worked.
bool SetWineRegistryValue(const std::string& key, const std::string& name, const std::optional<std::string>& data,
                          const std::string& type = "REG_SZ");

class MorvaneTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the program is started with, besides this process's environment.
    virtual EnvironmentChanges Environment() const { return {}; }
    virtual std::vector<std::string> Arguments() const { return {}; }
    // What the program has written on standard error.
    std::string StandardError() const;

    // Waits for the designed places and sizes, then checks them: the
    // control panel's frame at (9, 43), 210 by 119, the drawing window's
    // frame at (220, 40) around a client area of 500 by 500.
    void ExpectDesignedGeometry();
    // Starts one more morvane and waits until its windows have settled.
    void Start(std::unique_ptr<Process>& program, Window& panelWindow, Window& drawingWindow,
               const std::string& standardErrorPath = {});
    // Clicks a point of the control panel's client area, of this
    // program's panel unless another is given.
    void Click(scene::Point point, std::optional<Window> onPanel = {});
    // A rectangle of a window's client area, as the screen shows it.
    std::optional<Pixels> CaptureClient(Window window, const Rect& area);
    std::optional<Pixels> Picture()
    {
        return CaptureClient(drawing, Rect{0, 0, scene::PictureSize, scene::PictureSize});
    }
    // A window's outer rectangle and its client area, in root coordinates.
    std::optional<Rect> Outer(Window window);
    std::optional<Rect> ClientArea(Window window);
    // Waits for the picture of one Draw, axes axisWidth pixels wide, in
    // this program's drawing window unless another is given; what still
    // differs when the wait ends.
    std::vector<std::string> AwaitScene(int axisWidth, std::optional<Window> of = {});

    XDisplay x;
    std::unique_ptr<Process> morvane;
    Window panel = 0;
    Window drawing = 0;
    std::string standardErrorPath_;

private:
    // The program's frame inside its X windows, with Frames::Program: read
    // off the white picture at start-up, the panel's being the same.
    FrameExtents ownFrame_;
};
