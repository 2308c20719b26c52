// SPDX-License-Identifier: MIT
#include "ExpectError.h"
#include "SceneWindow.h"
#include "platform/FloatMode.h"
#include "platform/Toolkit.h"

#include <limits>

namespace {

using Mapping = SceneWindow;

struct Point {
    double world;
    int pixel;
};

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

TEST_F(Mapping, ConvertsToZeroBeforeAnyWorldWindow)
{
    ExpectColumns(window, {{-2, 0}, {0, 0}, {9, 0}, {1e300, 0}});
    ExpectRows(window, {{-1, 0}, {13, 0}, {-1e300, 0}});
}

TEST_F(Mapping, MapsTheSceneWindowOntoThePicture)
{
    UseSceneWorldWindow();
    EXPECT_EQ(window.ScaleX, 500.0 / 11);
    EXPECT_EQ(window.ScaleY, 500.0 / 14);
    EXPECT_EQ(window.OffsetX, 2 * (500.0 / 11));
    EXPECT_EQ(window.OffsetY, 13 * (500.0 / 14));
    ExpectColumns(window, {{-2, 0}, {0, 91}, {1, 136}, {4, 273}, {9, 500}, {20, 1000}});
    ExpectRows(window, {{13, 0}, {0, 464}, {1, 429}, {4, 321}, {-1, 500}, {-10, 821}});
}

TEST_F(Mapping, RoundsTiesToEven)
{
    window.SetWorldWindow(0, 4, 0, 4);
    EXPECT_EQ(window.ScaleX, 125);
    EXPECT_EQ(window.OffsetY, 500);
    ExpectColumns(window, {{0.5, 62}, {1.5, 188}, {2.5, 312}, {-0.5, -62}});
    ExpectRows(window, {{0.5, 438}, {1.5, 312}, {2.5, 188}});
}

TEST_F(Mapping, ReversedBoundsMirrorThePicture)
{
    window.SetWorldWindow(9, -2, 13, -1);
    EXPECT_LT(window.ScaleX, 0);
    ExpectColumns(window, {{9, 0}, {-2, 500}});
    ExpectRows(window, {{-1, 0}, {13, 500}});
}

struct Mapped {
    double scaleX, scaleY, offsetX, offsetY;
    friend bool operator==(const Mapped&, const Mapped&) = default;
};

Mapped MappingOf(const TDraw2D& window) { return {window.ScaleX, window.ScaleY, window.OffsetX, window.OffsetY}; }

TEST_F(Mapping, AnEmptyRangeFailsAtItsDivisionKeepingWhatCameBefore)
{
    window.SetWorldWindow(0, 4, 0, 4);
    const Mapped before = MappingOf(window);

    ExpectError<EZeroDivide>([&] { window.SetWorldWindow(3, 3, -1, 13); }, "Floating point division by zero");
    EXPECT_EQ(MappingOf(window), before);

    ExpectError<EZeroDivide>([&] { window.SetWorldWindow(-2, 9, 5, 5); }, "Floating point division by zero");
    EXPECT_EQ(MappingOf(window), (Mapped{500.0 / 11, before.scaleY, before.offsetX, before.offsetY}));
}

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
    const QImage& pixels = Toolkit::Image(Picture());
    EXPECT_EQ(pixels.bitPlaneCount(), 24);
    EXPECT_FALSE(pixels.hasAlphaChannel());
    EXPECT_EQ(pixels.size(), QSize(500, 500));
    EXPECT_TRUE(window.Visible());

    window.SetWorldWindow(0, 1, 0, 1);
    EXPECT_EQ(window.ScaleX, 500);
    EXPECT_EQ(window.ScaleY, 500);
}

TEST_F(Mapping, FillBackgroundPaintsEveryPixelAndSetsPenAndBrush)
{
    window.FillBackground(1, 2, 3);
    EXPECT_EQ(Canvas().Pen.Color, 0x030201u);
    EXPECT_EQ(Canvas().Brush.Color, 0x030201u);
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

TEST(Colour, PacksRedIntoTheLowestByte)
{
    EXPECT_EQ(PackColor(255, 0, 0), 255u);
    EXPECT_EQ(PackColor(0, 160, 160), 160u * 256 + 160u * 65536);
    EXPECT_EQ(PackColor(160, 0, 160), 160u + 160u * 65536);
    EXPECT_EQ(PackColor(255, 255, 255), 0xFFFFFFu);
}

}  // namespace
