// SPDX-License-Identifier: MIT
#include "Driver.h"
#include "ExpectError.h"
#include "FloatMode.h"
#include "SceneWindow.h"

#include <limits>

namespace {

using Mapping = SceneWindow;

// A Point pairs a world coordinate with the pixel it is expected to land on.
struct Point {
    double world;
    int pixel;
};

// Each point is checked on its own, and the message names the world value that went wrong.
void ExpectColumns(const TDraw2D& window, std::initializer_list<Point> points)
{
    for (const Point& p : points)
        EXPECT_EQ(window.ScreenX(p.world), p.pixel) << "ScreenX(" << p.world << ")";
}

void ExpectRows(const TDraw2D& window, std::initializer_list<Point> points)
{
    for (const Point& p : points)
        EXPECT_EQ(window.ScreenY(p.world), p.pixel) << "ScreenY(" << p.world << ")";
}

// Before any SetWorldWindow, every coordinate gives pixel 0 and raises nothing, even 1e300, which
// traps once a window is set.
TEST_F(Mapping, ConvertsToZeroBeforeAnyWorldWindow)
{
    ExpectColumns(window, {{-2, 0}, {0, 0}, {9, 0}, {1e300, 0}});
    ExpectRows(window, {{-1, 0}, {13, 0}, {-1e300, 0}});
}

TEST_F(Mapping, MapsTheSceneWindowOntoThePicture)
{
    // The scene window spans x from -2 to 9 (11 wide) and y from -1 to 13 (14 high) on 500 pixels.
    // Columns follow x·ScaleX + OffsetX, so -2 lands on 0 and 1 on 45.45 + 90.91 = 136.36, giving
    // 136. Rows follow OffsetY - y·ScaleY, so 13 lands on 0 and 0 on 464.29, giving 464.
    UseSceneWorldWindow();
    EXPECT_EQ(window.ScaleX, 500.0 / 11);
    EXPECT_EQ(window.ScaleY, 500.0 / 14);
    EXPECT_EQ(window.OffsetX, 2 * (500.0 / 11));
    EXPECT_EQ(window.OffsetY, 13 * (500.0 / 14));
    ExpectColumns(window, {{-2, 0}, {0, 91}, {1, 136}, {4, 273}, {9, 500}, {20, 1000}});
    ExpectRows(window, {{13, 0}, {0, 464}, {1, 429}, {4, 321}, {-1, 500}, {-10, 821}});
}

// Just beside a tie on the scene's window: a sum kept in extended precision
// rounds to these pixels; in Double each sum becomes the tie itself, which
// goes to the even neighbour instead.
TEST_F(Mapping, ConvertsInExtendedPrecisionBeforeRounding)
{
    // Worked for -1.967: (2 - 1.967) × 500/11 = 16.5/11, exactly 1.5 in decimal. The Double
    // nearest -1.967 sits a hair off, which leaves the Extended sum just below 1.5, giving 1; a
    // sum in Double would be 1.5 itself and go to the even 2.
    UseSceneWorldWindow();
    ExpectColumns(window, {{-1.967, 1}, {-1.923, 3}, {-1.857, 7}, {-1.615, 17}, {-0.999, 45}, {-0.119, 85}});
    ExpectRows(window, {{12.958, 1}, {-0.986, 499}, {0.022, 463}, {0.75, 437}, {1.142, 423}});
}

// The offsets are formed from the scales as stored in Double; from the
// unrounded quotients they would be one unit in the last place off.
TEST_F(Mapping, OffsetsComeFromTheStoredScales)
{
    const struct {
        double min, max;
        double offsetX, offsetY;
    } cases[] = {
        {-20, -9, 909.09090909090901, -409.09090909090907},
        {-30, -15, 1000.0000000000001, -500.00000000000006},
        {-29, -22, 2071.4285714285716, -1571.4285714285716},
        {-30, 0, 500.00000000000006, 0},
    };
    for (const auto& c : cases) {
        // With the same bounds on both axes, OffsetX = -min × ScaleX and OffsetY = max × ScaleY.
        // For -20 to -9 that gives 20 × 500/11 and -9 × 500/11.
        window.SetWorldWindow(c.min, c.max, c.min, c.max);
        EXPECT_EQ(window.OffsetX, c.offsetX) << c.min << " to " << c.max;
        EXPECT_EQ(window.OffsetY, c.offsetY) << c.min << " to " << c.max;
    }
}

TEST_F(Mapping, RoundsTiesToEven)
{
    // The scale is an exact 125, so 0.5 maps to 62.5 and goes to 62, and 1.5 maps to 187.5 and
    // goes to 188. The row for 0.5 is 500 - 62.5 = 437.5, which goes to 438.
    window.SetWorldWindow(0, 4, 0, 4);
    EXPECT_EQ(window.ScaleX, 125);
    EXPECT_EQ(window.OffsetY, 500);
    ExpectColumns(window, {{0.5, 62}, {1.5, 188}, {2.5, 312}, {-0.5, -62}});
    ExpectRows(window, {{0.5, 438}, {1.5, 312}, {2.5, 188}});
}

TEST_F(Mapping, ReversedBoundsMirrorThePicture)
{
    // A reversed range gives negative scales, so 9 lands on the left edge and -1 on the top.
    window.SetWorldWindow(9, -2, 13, -1);
    EXPECT_LT(window.ScaleX, 0);
    ExpectColumns(window, {{9, 0}, {-2, 500}});
    ExpectRows(window, {{-1, 0}, {13, 500}});
}

// Mapped's defaulted == compares all four fields, so one EXPECT_EQ checks the whole mapping.
struct Mapped {
    double scaleX, scaleY, offsetX, offsetY;
    friend bool operator==(const Mapped&, const Mapped&) = default;
};

Mapped MappingOf(const TDraw2D& window) { return {window.ScaleX, window.ScaleY, window.OffsetX, window.OffsetY}; }

// An empty x range fails before anything is stored. An empty y range leaves the new ScaleX of
// 500/11 in place, while ScaleY and both offsets keep their earlier values.
TEST_F(Mapping, AnEmptyRangeFailsAtItsDivisionKeepingWhatCameBefore)
{
    window.SetWorldWindow(0, 4, 0, 4);
    const Mapped before = MappingOf(window);

    ExpectError<EZeroDivide>([&] { window.SetWorldWindow(3, 3, -1, 13); }, "Floating point division by zero");
    EXPECT_EQ(MappingOf(window), before);

    ExpectError<EZeroDivide>([&] { window.SetWorldWindow(-2, 9, 5, 5); }, "Floating point division by zero");
    EXPECT_EQ(MappingOf(window), (Mapped{500.0 / 11, before.scaleY, before.offsetX, before.offsetY}));
}

// Once a window is set, ±1e300 maps far outside int, and NaN and infinity have no pixel; each must
// raise EInvalidOp.
TEST_F(Mapping, ConversionsOutsideTheIntegerRangeAreInvalid)
{
    UseSceneWorldWindow();
    for (double x :
         {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        ExpectError<EInvalidOp>([&] { (void)window.ScreenX(x); }, "Invalid floating point operation");
        ExpectError<EInvalidOp>([&] { (void)window.ScreenY(x); }, "Invalid floating point operation");
    }
}

TEST_F(Mapping, SizesThePanelTheImageAndA24BitBitmap)
{
    const TBitmap& bitmap = window.Image1->Picture.Bitmap();
    for (const TControl* control : {static_cast<TControl*>(window.Panel1), static_cast<TControl*>(window.Image1)}) {
        EXPECT_EQ(control->Left(), 0);
        EXPECT_EQ(control->Top(), 0);
        EXPECT_EQ(control->Width(), 500);
        EXPECT_EQ(control->Height(), 500);
    }
    EXPECT_EQ(bitmap.Width(), 500);
    EXPECT_EQ(bitmap.Height(), 500);
    EXPECT_EQ(driver::ColourBits(Picture()), 24);
    EXPECT_FALSE(driver::HasAlpha(Picture()));

    // A unit world window makes the scales equal to the image's size in pixels.
    window.SetWorldWindow(0, 1, 0, 1);
    EXPECT_EQ(window.ScaleX, 500);
    EXPECT_EQ(window.ScaleY, 500);

    // A hidden window is shown again, at its new size.
    window.SetVisible(false);
    // The bitmap follows the new size, and the scales follow it at the next SetWorldWindow.
    window.SetImageSize(300, 200);
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(bitmap.Width(), 300);
    EXPECT_EQ(bitmap.Height(), 200);
    window.SetWorldWindow(0, 1, 0, 1);
    EXPECT_EQ(window.ScaleX, 300);
    EXPECT_EQ(window.ScaleY, 200);
}

TEST_F(Mapping, FillBackgroundPaintsEveryPixelAndSetsPenAndBrush)
{
    // The pen and brush hold PackColor's order, with red in the lowest byte (0x030201). Pixel
    // reads red in the highest byte (0x010203).
    window.FillBackground(1, 2, 3);
    EXPECT_EQ(Canvas().Pen.Color, 0x030201u);
    EXPECT_EQ(Canvas().Brush.Color, 0x030201u);
    // Mismatches are counted rather than expected one by one, so a wrong fill gives one failure
    // instead of 250000.
    int wrong = 0;
    for (int row = 0; row < 500; ++row)
        for (int column = 0; column < 500; ++column)
            wrong += Pixel(column, row) != 0x010203u;
    EXPECT_EQ(wrong, 0);

    window.FillBackground(255, 255, 255);
    EXPECT_EQ(Canvas().Pen.Color, clWhite);
    EXPECT_EQ(Pixel(499, 499), 0xFFFFFFu);
    EXPECT_EQ(Pixel(0, 499), 0xFFFFFFu);
    EXPECT_EQ(Pixel(499, 0), 0xFFFFFFu);
}

// Red goes into the lowest byte and blue into the third.
TEST(Colour, PacksRedIntoTheLowestByte)
{
    EXPECT_EQ(PackColor(255, 0, 0), 255u);
    EXPECT_EQ(PackColor(0, 160, 160), 160u * 256 + 160u * 65536);
    EXPECT_EQ(PackColor(160, 0, 160), 160u + 160u * 65536);
    EXPECT_EQ(PackColor(255, 255, 255), 0xFFFFFFu);
}

}  // namespace
