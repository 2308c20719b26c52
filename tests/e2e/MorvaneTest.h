// SPDX-License-Identifier: MIT
#pragma once
// Each test runs its own morvane on the display and waits for both of its
// windows; whatever is left of the process goes in teardown.

#include "Process.h"
#include "Scene.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <memory>

constexpr scene::Point DrawButton = scene::DrawButtonCentre;
constexpr scene::Point ExitButton = scene::ExitButtonCentre;

class MorvaneTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks a point of the control panel's client area.
    void Click(scene::Point point);
    std::optional<Pixels> Picture() { return x.Capture(drawing, scene::PictureSize, scene::PictureSize); }

    XDisplay x;
    std::unique_ptr<Process> morvane;
    Window panel = 0;
    Window drawing = 0;
};
