// SPDX-License-Identifier: MIT
#pragma once
// The program as start-up leaves it, with both windows up, driven in-process.

#include "ControlPanel.h"
#include "Driver.h"
#include "PictureChecks.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

class RunningProgram : public testing::Test {
protected:
    void SetUp() override
    {
        Application.CreateForm(Control_Panel);
        driver::ProcessEvents();
    }

    void TearDown() override { Application.Shutdown(); }

    static void Click(TButton* button) { driver::Click(*button); }

    static const TBitmap& Picture() { return Draw2D->Image1->Picture.Bitmap(); }
    static Rgb Pixel(int column, int row) { return RgbAt(Picture(), column, row); }
};
