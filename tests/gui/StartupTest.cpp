// SPDX-License-Identifier: MIT
#include "FloatMode.h"
#include "RunningProgram.h"

namespace {

using Startup = RunningProgram;
using driver::Key;

TEST_F(Startup, ShowsThePanelAndTheWhiteDrawingWindowWherePlaced)
{
    // Exactly the panel and the drawing window are on screen, and the drawing window, not the
    // panel, is the application's main form.
    EXPECT_EQ(driver::VisibleWindowCount(), 2);
    EXPECT_EQ(Application.MainForm(), Draw2D);

    EXPECT_EQ(Control_Panel->Caption(), "Control Panel");
    EXPECT_EQ(Control_Panel->Left(), 9);
    EXPECT_EQ(Control_Panel->Top(), 43);
    EXPECT_EQ(Control_Panel->Width(), 210);
    EXPECT_EQ(Control_Panel->Height(), 119);
    EXPECT_EQ(Control_Panel->Button1->Caption(), "Draw");
    EXPECT_EQ(Control_Panel->Button2->Caption(), "Exit");
    EXPECT_EQ(Control_Panel->Button2->Left(), 98);
    EXPECT_EQ(Control_Panel->Button2->Width(), 78);

    EXPECT_EQ(Draw2D->Caption(), "Morvane");
    EXPECT_EQ(Draw2D->Left(), 220);
    EXPECT_EQ(Draw2D->Top(), 40);
    EXPECT_EQ(Draw2D->ClientWidth(), 500);
    EXPECT_EQ(Draw2D->ClientHeight(), 500);
    // The bitmap has the same 500 by 500 size as the client area, so the whole picture fits
    // without scrolling.
    EXPECT_EQ((std::pair{Picture().Width(), Picture().Height()}), (std::pair{500, 500}));
    EXPECT_TRUE(AllWhite(Picture()));
    // Both the bitmap and what the window actually shows are checked, since either could stay
    // white while the other does not.
    EXPECT_TRUE(AllWhite(driver::Shown(*Draw2D, Draw2D->ClientWidth(), Draw2D->ClientHeight())));
    EXPECT_TRUE(driver::HasIcon(*Control_Panel));
    EXPECT_TRUE(driver::HasIcon(*Draw2D));
}

TEST_F(Startup, ThePanelIsActiveWithTheFocusOnDraw)
{
    ASSERT_TRUE(driver::WaitUntilActive(*Control_Panel));
    EXPECT_TRUE(driver::HasFocus(*Control_Panel->Button1));
}

TEST_F(Startup, TabMovesTheFocusAndEscapeDoesNothing)
{
    ASSERT_TRUE(driver::WaitUntilActive(*Control_Panel));
    driver::PressKey(Key::Tab);
    EXPECT_TRUE(driver::HasFocus(*Control_Panel->Button2));
    driver::PressKey(Key::Tab);
    EXPECT_TRUE(driver::HasFocus(*Control_Panel->Button1));

    // Escape goes to the Draw button itself; it must neither close a window nor draw, so the count
    // stays at two and the picture stays white.
    driver::PressKey(*Control_Panel->Button1, Key::Escape);
    EXPECT_EQ(driver::VisibleWindowCount(), 2);
    EXPECT_TRUE(AllWhite(Picture()));
}

TEST_F(Startup, EnterAndSpaceClickTheFocusedButton)
{
    for (Key key : {Key::Return, Key::Enter, Key::Space}) {
        // The picture is refilled with white before each key, so the red pixel at (91, 250) can
        // only come from that key's own Draw.
        Draw2D->FillBackground(255, 255, 255);
        driver::PressKey(*Control_Panel->Button1, key);
        EXPECT_EQ(Pixel(91, 250), 0xFF0000u) << "key " << int(key);
    }
}

// A death test runs the test program again in another process, which a
// page cannot: GoogleTest has none in a browser.
#if GTEST_HAS_DEATH_TEST
TEST_F(Startup, ExitEndsTheProgramWithCodeZero)
{
    // EXPECT_EXIT runs the click in a child process; the empty pattern accepts any error output,
    // so only the exit code 0 is checked.
    EXPECT_EXIT(Click(Control_Panel->Button2), testing::ExitedWithCode(0), "");
    // Exit still ends the program with code 0 after a Draw, and when it is pressed with Space
    // rather than clicked.
    EXPECT_EXIT(
        {
            Click(Control_Panel->Button1);
            driver::PressKey(*Control_Panel->Button2, Key::Space);
        },
        testing::ExitedWithCode(0), "");
}
#endif

TEST_F(Startup, ResizingTheDrawingWindowKeepsThePictureAtTheTopLeft)
{
    Click(Control_Panel->Button1);

    // A 300 by 300 client area is smaller than the 500 by 500 picture on both axes, so both scroll
    // bars must appear.
    Draw2D->SetClientWidth(300);
    Draw2D->SetClientHeight(300);
    driver::ProcessEvents();
    EXPECT_TRUE(driver::ScrollBarsShown(*Draw2D).horizontal);
    EXPECT_TRUE(driver::ScrollBarsShown(*Draw2D).vertical);

    // With a client area larger than the picture, no scroll bars are shown, the picture stays at
    // the top left and (650, 600), outside it, is white.
    Draw2D->SetClientWidth(700);
    Draw2D->SetClientHeight(650);
    driver::ProcessEvents();
    EXPECT_FALSE(driver::ScrollBarsShown(*Draw2D).horizontal);
    EXPECT_FALSE(driver::ScrollBarsShown(*Draw2D).vertical);
    EXPECT_EQ(driver::Shown(*Draw2D, 500, 500), PixelsOf(Picture()));
    EXPECT_EQ(driver::Shown(*Draw2D, 700, 650).At(650, 600), 0xFFFFFFu) << "white around the picture";
    // Resizing the window never resizes the bitmap.
    EXPECT_EQ((std::pair{Picture().Width(), Picture().Height()}), (std::pair{500, 500}));
}

TEST_F(Startup, SizingThePictureShowsAHiddenDrawingWindow)
{
    Click(Control_Panel->Button1);
    Draw2D->SetVisible(false);
    driver::ProcessEvents();
    ASSERT_FALSE(driver::IsOnScreen(*Draw2D));

    // Setting the image size shows the hidden window again, and what it shows is the new 300 by
    // 200 picture.
    Draw2D->SetImageSize(300, 200);
    driver::ProcessEvents();
    EXPECT_TRUE(driver::IsOnScreen(*Draw2D));
    EXPECT_EQ(driver::Shown(*Draw2D, 300, 200), PixelsOf(Picture()));
    EXPECT_EQ(Pixel(91, 150), 0xFF0000u) << "the y axis stays in the part kept";
}

using driver::RunUntilTheLoopEnds;

TEST_F(Startup, ClosingTheDrawingWindowEndsTheLoop)
{
    // Each lambda is a step run inside the event loop; the call succeeds when closing the drawing
    // window ends that loop.
    EXPECT_TRUE(RunUntilTheLoopEnds({[] { driver::CloseWindow(*Draw2D); }}));
}

TEST_F(Startup, ClosingThePanelFirstOnlyHidesIt)
{
    bool drawingWindowStayed = false;
    // The middle step runs after the panel is closed and records whether the drawing window is
    // still visible while the panel is hidden.
    EXPECT_TRUE(RunUntilTheLoopEnds({
        [] { driver::CloseWindow(*Control_Panel); },
        [&] { drawingWindowStayed = Draw2D->Visible() && !Control_Panel->Visible(); },
        [] { driver::CloseWindow(*Draw2D); },
    }));
    EXPECT_TRUE(drawingWindowStayed);
}

TEST_F(Startup, AnErrorInAHandlerIsReportedAndTheProgramGoesOn)
{
    Control_Panel->Button1->OnClick = [](TObject*) { throw EZeroDivide(); };
    // The answer object exists before the click, so it can answer the message box that reports the
    // handler's exception.
    const driver::MessageBoxAnswer report;
    Click(Control_Panel->Button1);
    EXPECT_TRUE(report.Answered());
    EXPECT_EQ(report.Text(), "Floating point division by zero");
    EXPECT_EQ(driver::VisibleWindowCount(), 2);

    // The handler is set back to the panel's Transformation, and the next click must draw again,
    // proving the program goes on.
    Control_Panel->Button1->OnClick = [](TObject* sender) { Control_Panel->Transformation(sender); };
    Click(Control_Panel->Button1);
    EXPECT_EQ(Pixel(91, 250), 0xFF0000u);
}

TEST_F(Startup, WithoutADrawingWindowTheButtonsLeaveItAlone)
{
    TDraw2D* const drawingWindow = Draw2D;
    // Only EXPECT is used until Draw2D is restored, so no failure can return early and leave it
    // null for the tests that follow.
    Draw2D = nullptr;
    Click(Control_Panel->Button1);
    EXPECT_TRUE(AllWhite(drawingWindow->Image1->Picture.Bitmap()));
#if GTEST_HAS_DEATH_TEST
    EXPECT_EXIT(Click(Control_Panel->Button2), testing::ExitedWithCode(0), "");
#endif
    Draw2D = drawingWindow;
}

}  // namespace
