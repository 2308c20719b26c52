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
    std::optional<Pixels> Picture() { return x.Capture(drawing, scene::PictureSize, scene::PictureSize); }
    // Waits for the picture of one Draw, axes axisWidth pixels wide, in
    // this program's drawing window unless another is given; what still
    // differs when the wait ends.
    std::vector<std::string> AwaitScene(int axisWidth, std::optional<Window> of = {});

    XDisplay x;
    std::unique_ptr<Process> morvane;
    Window panel = 0;
    Window drawing = 0;
    std::string standardErrorPath_;
};
