// SPDX-License-Identifier: MIT
#include "RunningProgram.h"
#include "platform/FloatMode.h"

#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

using Startup = RunningProgram;

std::vector<QWidget*> VisibleWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            windows.push_back(widget);
    return windows;
}

TEST_F(Startup, ShowsThePanelAndTheWhiteDrawingWindowWherePlaced)
{
    EXPECT_EQ(VisibleWindows().size(), 2u);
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
    EXPECT_EQ((std::pair{Picture().Width(), Picture().Height()}), (std::pair{500, 500}));
    EXPECT_TRUE(AllWhite(Picture()));
    EXPECT_TRUE(AllWhite(Shown(*Draw2D, Draw2D->ClientWidth(), Draw2D->ClientHeight())));
    // An icon made from a missing file is not null; its pixmap is.
    EXPECT_FALSE(Toolkit::Window(*Control_Panel)->windowIcon().pixmap(32).isNull());
    EXPECT_FALSE(Toolkit::Window(*Draw2D)->windowIcon().pixmap(32).isNull());
}

TEST_F(Startup, ThePanelIsActiveWithTheFocusOnDraw)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(Toolkit::Window(*Control_Panel)));
    EXPECT_EQ(QApplication::focusWidget(), Toolkit::Widget(*Control_Panel->Button1));
}

TEST_F(Startup, TabMovesTheFocusAndEscapeDoesNothing)
{
    QWidget* draw = Toolkit::Widget(*Control_Panel->Button1);
    QWidget* exit = Toolkit::Widget(*Control_Panel->Button2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Toolkit::Window(*Control_Panel)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), exit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), draw);

    QTest::keyClick(draw, Qt::Key_Escape);
    EXPECT_EQ(VisibleWindows().size(), 2u);
    EXPECT_TRUE(AllWhite(Picture()));
}

TEST_F(Startup, EnterAndSpaceClickTheFocusedButton)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        Draw2D->FillBackground(255, 255, 255);
        QTest::keyClick(Toolkit::Widget(*Control_Panel->Button1), key);
        EXPECT_EQ(Pixel(91, 250), 0xFF0000u) << "key " << key;
    }
}

TEST_F(Startup, ExitEndsTheProgramWithCodeZero)
{
    EXPECT_EXIT(Click(Control_Panel->Button2), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            Click(Control_Panel->Button1);
            QTest::keyClick(Toolkit::Widget(*Control_Panel->Button2), Qt::Key_Space);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Startup, ResizingTheDrawingWindowKeepsThePictureAtTheTopLeft)
{
    auto* window = qobject_cast<QScrollArea*>(Toolkit::Window(*Draw2D));
    ASSERT_NE(window, nullptr);
    Click(Control_Panel->Button1);

    Draw2D->SetClientWidth(300);
    Draw2D->SetClientHeight(300);
    QApplication::processEvents();
    EXPECT_TRUE(window->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window->verticalScrollBar()->isVisible());

    Draw2D->SetClientWidth(700);
    Draw2D->SetClientHeight(650);
    QApplication::processEvents();
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(window->verticalScrollBar()->isVisible());
    EXPECT_EQ(Shown(*Draw2D, 500, 500), PixelsOf(Picture()));
    EXPECT_EQ(Shown(*Draw2D, 700, 650).At(650, 600), 0xFFFFFFu) << "white around the picture";
    EXPECT_EQ((std::pair{Picture().Width(), Picture().Height()}), (std::pair{500, 500}));
}

// Runs the message loop with the steps queued; false if it had to be stopped.
bool RunUntilTheLoopEnds(std::initializer_list<std::function<void()>> steps)
{
    int delay = 0;
    for (const auto& step : steps)
        QTimer::singleShot(delay += 50, step);
    bool stopped = false;
    QTimer::singleShot(10000, [&] {
        stopped = true;
        Application.Terminate();
    });
    Application.Run();
    return !stopped;
}

TEST_F(Startup, ClosingTheDrawingWindowEndsTheLoop)
{
    EXPECT_TRUE(RunUntilTheLoopEnds({[] { Toolkit::Window(*Draw2D)->close(); }}));
}

TEST_F(Startup, ClosingThePanelFirstOnlyHidesIt)
{
    bool drawingWindowStayed = false;
    EXPECT_TRUE(RunUntilTheLoopEnds({
        [] { Toolkit::Window(*Control_Panel)->close(); },
        [&] { drawingWindowStayed = Draw2D->Visible() && !Control_Panel->Visible(); },
        [] { Toolkit::Window(*Draw2D)->close(); },
    }));
    EXPECT_TRUE(drawingWindowStayed);
}

TEST_F(Startup, AnErrorInAHandlerIsReportedAndTheProgramGoesOn)
{
    Control_Panel->Button1->OnClick = [](TObject*) { throw EZeroDivide(); };
    QString reported;
    QTimer::singleShot(100, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            reported = box->text();
            box->accept();
        }
    });
    Click(Control_Panel->Button1);
    EXPECT_EQ(reported, "Floating point division by zero");
    EXPECT_EQ(VisibleWindows().size(), 2u);

    Control_Panel->Button1->OnClick = [](TObject* sender) { Control_Panel->Transformation(sender); };
    Click(Control_Panel->Button1);
    EXPECT_EQ(Pixel(91, 250), 0xFF0000u);
}

TEST_F(Startup, WithoutADrawingWindowTheButtonsLeaveItAlone)
{
    TDraw2D* const drawingWindow = Draw2D;
    Draw2D = nullptr;
    Click(Control_Panel->Button1);
    EXPECT_TRUE(AllWhite(drawingWindow->Image1->Picture.Bitmap()));
    EXPECT_EXIT(Click(Control_Panel->Button2), testing::ExitedWithCode(0), "");
    Draw2D = drawingWindow;
}

}  // namespace
