// SPDX-License-Identifier: MIT
#pragma once
// The program as start-up leaves it, with both windows up, driven in-process.

#include "ControlPanel.h"
#include "PictureChecks.h"
#include "platform/Application.h"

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

    static void Click(TButton* button) { QTest::mouseClick(button->Widget(), Qt::LeftButton); }

    static const QImage& Picture() { return Draw2D->Image1->Picture.Bitmap().Image(); }
    static QRgb Pixel(int column, int row) { return RgbAt(Picture(), column, row); }
};
