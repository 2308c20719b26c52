// SPDX-License-Identifier: MIT
#pragma once
// The program as start-up leaves it, with both windows up, driven in-process.

#include "ControlPanel.h"
#include "PictureChecks.h"
#include "platform/Application.h"
#include "platform/Toolkit.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class RunningProgram : public testing::Test {
protected:
    void SetUp() override
    {
        Application.CreateForm(Control_Panel);
        QApplication::processEvents();
    }

    void TearDown() override { Application.Shutdown(); }

    static void Click(TButton* button) { QTest::mouseClick(Toolkit::Widget(*button), Qt::LeftButton); }

    static const TBitmap& Picture() { return Draw2D->Image1->Picture.Bitmap(); }
    static Rgb Pixel(int column, int row) { return RgbAt(Picture(), column, row); }

    // What a form's window shows, from its top-left corner.
    static Pixels Shown(const TForm& form, int width, int height)
    {
        const QImage image = Toolkit::Window(form)->grab().toImage();
        Pixels shown{width, height, {}};
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                shown.rgb.push_back(image.pixel(column, row) & 0xFFFFFF);
        return shown;
    }
};
