// SPDX-License-Identifier: MIT
#pragma once
// Each test runs its own morvane on the display and waits for both of its
// windows; whatever is left of the process goes in teardown.

#include "Process.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <memory>

// The buttons' places in the control panel's client area.
constexpr Rect DrawButton{7, 7, 78, 33};
constexpr Rect ExitButton{98, 7, 78, 33};

constexpr int PictureSize = 500;

class MorvaneTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks the centre of a button of the control panel.
    void Click(const Rect& button);
    std::optional<Pixels> Picture() { return x.Capture(drawing, PictureSize, PictureSize); }

    XDisplay x;
    std::unique_ptr<Process> morvane;
    Window panel = 0;
    Window drawing = 0;
};
