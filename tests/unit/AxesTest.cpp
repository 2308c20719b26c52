// SPDX-License-Identifier: MIT
#include "ExpectError.h"
#include "FloatMode.h"
#include "Scene.h"
#include "SceneWindow.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <utility>

namespace {

const double stepOf1 = 1 + std::ldexp(1.0, -51);

TEST(DecimalTicks, ChoosesTheStepAndTheTicksOfEachRange)
{
    const struct {
        double min, max;
        int exponent;
        double step;
        int first, last;
    } cases[] = {
        {-2, 9, 0, stepOf1, -1, 7},
        {-1, 13, 0, stepOf1, -1, 11},
        {0, 10, 0, stepOf1, 1, 8},
        {0, 3, -1, 0.10000000000000005, 1, 28},
        {5, 6, -1, 0.10000000000000005, 49, 58},
        {-1000, 1000, 2, 100.00000000000003, -9, 8},
        {0, 1e31, 30, 1e30, 1, 8},
        // Exactly three steps are enough, at the start step and after the
        // search has multiplied; a hair less is not.
        {-1e30, 2e30, 30, 1e30, -1, 1},
        {0, 3 * stepOf1, 0, stepOf1, 1, 2},
        {0, 3 + std::ldexp(1.0, -50), -1, 0.10000000000000005, 1, 28},
        // A bound exactly on a multiple: the first tick at it, and the
        // highest multiple within Max still gets none.
        {2 * stepOf1, 10, 0, stepOf1, 2, 8},
        {-2 * stepOf1, 8 * stepOf1, 0, stepOf1, -2, 7},
        {-0.5, 0.5, -1, 0.10000000000000005, -4, 3},
        // Far from 0 compared with the step: found at once, not by walking.
        {1e9, 1e9 + 10, 0, stepOf1, 999999999, 1000000008},
        {-1e9 - 10, -1e9, 0, stepOf1, -1000000009, -1000000001},
        // The ends of the Integer range: only the indices decide, not where
        // the quotient of a bound by the step lies.
        {-2147483648.5, -2147483644, 0, stepOf1, -2147483648, -2147483645},
        {-2147483648.000001, -2147483644, 0, stepOf1, -2147483648, -2147483645},
        {2147483640, 2147483648.5, 0, stepOf1, 2147483639, 2147483647},
    };
    for (const auto& c : cases) {
        std::ostringstream range;
        range << std::setprecision(17) << c.min << " to " << c.max;
        SCOPED_TRACE(range.str());
        TTickScale scale;
        try {
            scale = DecimalTicks(c.min, c.max);
        } catch (const EMathError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(scale.Exponent, c.exponent);
        EXPECT_EQ(scale.Step, c.step);
        EXPECT_EQ(scale.First, c.first);
        EXPECT_EQ(scale.Last, c.last);
    }
    // 3e30 is a little below 3 steps of 1e30, so the search goes one further.
    EXPECT_EQ(DecimalTicks(0, 3e30).Exponent, 29);
}

TEST(DecimalTicks, RangesItCannotScaleRaiseErrors)
{
    const std::string invalid = "Invalid floating point operation";
    ExpectError<EInvalidOp>([] { DecimalTicks(5, 5); }, invalid);
    ExpectError<EZeroDivide>([] { DecimalTicks(6, 5); }, "Floating point division by zero");
    // Tick indices beyond the signed 32-bit range.
    ExpectError<EInvalidOp>([] { DecimalTicks(3e9, 3e9 + 10); }, invalid);
    ExpectError<EInvalidOp>([] { DecimalTicks(-3e9 - 10, -3e9); }, invalid);
    ExpectError<EInvalidOp>([] { DecimalTicks(-2147483649.5, -2147483644); }, invalid);
    ExpectError<EInvalidOp>([] { DecimalTicks(2147483640, 2147483649.5); }, invalid);
    ExpectError<EInvalidOp>([] { DecimalTicks(0, 1e300); }, invalid);
    // Beyond the largest step the ticks multiply: more than 10000 are refused.
    EXPECT_EQ(DecimalTicks(0, 1e34).Last, 9998);
    ExpectError<EInvalidOp>([] { DecimalTicks(-1e34, 1e34); }, invalid);
}

TEST(DecimalTicks, InfiniteBoundsAreInvalid)
{
    // A range of minus infinity once searched for a step for ever (found by fuzz/).
    const double inf = std::numeric_limits<double>::infinity();
    const std::string invalid = "Invalid floating point operation";
    for (const auto& range : {std::pair{inf, 0.0}, {3e-294, -inf}, {inf, -inf}, {-inf, 5.0}, {5.0, inf}})
        ExpectError<EInvalidOp>([&] { DecimalTicks(range.first, range.second); }, invalid);
}

class Axes : public SceneWindow {
protected:
    void SetUp() override
    {
        SceneWindow::SetUp();
        UseSceneWorldWindow();
    }
};

TEST_F(Axes, TheXAxisOfTheScene)
{
    Calls& trace = Trace();
    window.DrawXAxis(-2, 9, 0, 255, 0, 0);

    Calls expected{MoveTo(0, 464), LineTo(500, 464)};
    int k = -1;
    for (int column : scene::XTickColumns) {
        expected.push_back(MoveTo(column, 461));
        expected.push_back(LineTo(column, 467));
        expected.push_back(TextOut(column + 3, 469, std::to_string(k++)));
    }
    expected.push_back(TextOut(460, 469, "*10"));
    expected.push_back(TextOut(480, 465, "0"));
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(Canvas().Pen.Color, 255u);
    EXPECT_EQ(Canvas().Font.Color, 255u);
}

TEST_F(Axes, TheYAxisOfTheScene)
{
    Calls& trace = Trace();
    window.DrawYAxis(-1, 13, 0, 255, 0, 0);

    Calls expected{MoveTo(91, 500), LineTo(91, 0)};
    int k = -1;
    for (int row : scene::YTickRows) {
        expected.push_back(MoveTo(88, row));
        expected.push_back(LineTo(94, row));
        expected.push_back(TextOut(66, row - 15, std::to_string(k++)));
    }
    expected.push_back(TextOut(96, 10, "    "));
    expected.push_back(TextOut(96, 10, "*10"));
    expected.push_back(TextOut(116, 3, "0"));
    EXPECT_EQ(trace, expected);
}

// The note's exponent as written, on both axes: negative, zero, more than
// one digit, the largest step.
TEST_F(Axes, WriteTheExponentOfTheirLabelsWithItsSign)
{
    const struct {
        double min, max;
        const char* exponent;
    } cases[] = {
        {0, 3, "-1"}, {-2, 9, "0"}, {-1000, 1000, "2"}, {1e-12, 5e-12, "-12"}, {0, 3e30, "29"}, {0, 1e31, "30"},
    };
    for (const auto& c : cases) {
        std::ostringstream range;
        range << c.min << " to " << c.max;
        SCOPED_TRACE(range.str());
        // The range fills the picture, so that every tick converts.
        window.SetWorldWindow(c.min, c.max, c.min, c.max);
        Calls& trace = Trace();
        trace.clear();
        window.DrawXAxis(c.min, c.max, c.min, 255, 0, 0);
        ASSERT_GE(trace.size(), 2u);
        EXPECT_EQ(trace[trace.size() - 2].Text, "*10");
        EXPECT_EQ(trace.back().Text, c.exponent) << "x axis";
        trace.clear();
        window.DrawYAxis(c.min, c.max, c.min, 255, 0, 0);
        ASSERT_GE(trace.size(), 2u);
        EXPECT_EQ(trace[trace.size() - 2].Text, "*10");
        EXPECT_EQ(trace.back().Text, c.exponent) << "y axis";
    }
}

TEST_F(Axes, AnEmptyRangeFailsAfterTheAxisLineAndBeforeAnyTick)
{
    Calls& trace = Trace();
    ExpectError<EInvalidOp>([&] { window.DrawXAxis(3, 3, 0, 0, 0, 255); }, "Invalid floating point operation");
    EXPECT_EQ(trace, (Calls{MoveTo(227, 464), LineTo(227, 464)}));
    EXPECT_EQ(Canvas().Font.Color, PackColor(0, 0, 255));

    trace.clear();
    ExpectError<EZeroDivide>([&] { window.DrawYAxis(13, -1, 0, 0, 0, 255); }, "Floating point division by zero");
    EXPECT_EQ(trace, (Calls{MoveTo(91, 0), LineTo(91, 500)}));

    trace.clear();
    // Tick indices beyond the signed 32-bit range, on an axis whose ends still convert.
    ExpectError<EInvalidOp>([&] { window.DrawXAxis(4e7, 4e7 + 1e-5, 0, 0, 0, 255); },
                            "Invalid floating point operation");
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(Axes, ANonFiniteBoundStopsInsideTheAxisLine)
{
    Calls& trace = Trace();
    const double inf = std::numeric_limits<double>::infinity();
    ExpectError<EInvalidOp>([&] { window.DrawXAxis(-2, inf, 0, 0, 0, 255); }, "Invalid floating point operation");
    ExpectError<EInvalidOp>([&] { window.DrawYAxis(std::nan(""), 13, 0, 0, 0, 255); },
                            "Invalid floating point operation");
    // Only the move to the first end, which draws nothing.
    EXPECT_EQ(trace, Calls{MoveTo(0, 464)});
    EXPECT_EQ(Canvas().Pen.Color, PackColor(0, 0, 255));
    EXPECT_TRUE(AllWhite());
}

TEST_F(Axes, MarksAndLabelsBeyondTheIntegerRangeAreInvalid)
{
    // One world unit a pixel: ScreenX(x) is x and ScreenY(y) is -y. The axes'
    // own pixels convert; their marks and labels, a few pixels off, once
    // overflowed (shown under UBSan by fuzz/).
    window.SetWorldWindow(0, 500, -500, 0);
    Calls& trace = Trace();
    const std::string invalid = "Invalid floating point operation";
    ExpectError<EInvalidOp>([&] { window.DrawXAxis(10, 20, -2147483646.0, 0, 0, 255); }, invalid);
    EXPECT_EQ(trace, (Calls{MoveTo(10, 2147483646), LineTo(20, 2147483646), MoveTo(9, 2147483643)}));
    trace.clear();
    ExpectError<EInvalidOp>([&] { window.DrawXAxis(10, 20, 2147483647.0, 0, 0, 255); }, invalid);
    EXPECT_EQ(trace.size(), 2u);
    trace.clear();
    // The ticks and the note fit; the exponent, 25 pixels right of the axis, does not.
    ExpectError<EInvalidOp>([&] { window.DrawYAxis(-20, -10, 2147483630.0, 0, 0, 255); }, invalid);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], TextOut(2147483635, 20, "    "));
    EXPECT_EQ(trace.back(), TextOut(2147483635, 20, "*10"));
    trace.clear();
    ExpectError<EInvalidOp>([&] { window.DrawYAxis(-20, -10, -2147483646.0, 0, 0, 255); }, invalid);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_TRUE(AllWhite());
}

}  // namespace
