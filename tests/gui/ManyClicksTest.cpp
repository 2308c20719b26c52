// SPDX-License-Identifier: MIT
#include "RunningProgram.h"

namespace {

using ManyClicks = RunningProgram;

TEST_F(ManyClicks, TenThousandMoreClicksLeaveThePictureOfTheSecond)
{
    Click(Control_Panel->Button1);
    Click(Control_Panel->Button1);
    // Two clicks set the picture kept for comparison; ten thousand more must leave it the same,
    // pixel for pixel.
    const Pixels twice = PixelsOf(Picture());

    for (int i = 0; i < 10000; ++i)
        Click(Control_Panel->Button1);
    EXPECT_EQ(PixelsOf(Picture()), twice);
}

}  // namespace
