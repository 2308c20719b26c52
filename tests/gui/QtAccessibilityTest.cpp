// SPDX-License-Identifier: MIT
// What Qt's accessibility hands on to a screen reader; Windows' is checked
// in win32/AccessibilityTest.cpp.
#include "RunningProgram.h"
#include "Scene.h"
#include "platform/qt/Toolkit.h"

#include <QAccessible>
#include <QDebug>
#include <QWidget>

#include <string>
#include <vector>

namespace {

using Draw = RunningProgram;

// What the toolkit hands to a screen reader: the picture as an image, and
// its text, the same however often Draw is clicked.
TEST_F(Draw, DescribesThePictureToAssistiveTechnology)
{
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Toolkit::Widget(*Draw2D->Image1));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), "Picture");
    EXPECT_EQ(picture->text(QAccessible::Description).toStdString(), scene::EmptyPictureText);
    for (int click = 1; click <= 2; ++click) {
        Click(Control_Panel->Button1);
        EXPECT_EQ(picture->text(QAccessible::Description).toStdString(), scene::ScenePictureText)
            << "after " << click << " clicks";
    }
}

// The picture is the drawing window's focus, by Tab or a click, so that a
// screen reader reads it as the window becomes active.
TEST_F(Draw, ThePictureIsTheDrawingWindowsFocus)
{
    QWidget* picture = Toolkit::Widget(*Draw2D->Image1);
    EXPECT_EQ(picture->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(Toolkit::Window(*Draw2D)->focusWidget(), picture);
}

// The status messages of a window that a screen reader can read: the text
// of each notification among its widgets.
std::vector<std::string> Notifications(const TForm& form)
{
    std::vector<std::string> texts;
    for (QWidget* widget : Toolkit::Window(form)->findChildren<QWidget*>())
        if (QAccessibleInterface* object = QAccessible::queryAccessibleInterface(widget);
            object && object->role() == QAccessible::Notification)
            texts.push_back(object->text(QAccessible::Description).toStdString());
    return texts;
}

// What the windows do while they are built (the white picture's
// description) is no click's doing and is not announced; each Draw is.
TEST_F(Draw, NothingIsAnnouncedBeforeTheFirstDraw)
{
    EXPECT_EQ(Notifications(*Draw2D), std::vector<std::string>{}) << "at start-up";
    EXPECT_EQ(Notifications(*Control_Panel), std::vector<std::string>{}) << "at start-up";
    Click(Control_Panel->Button1);
    EXPECT_EQ(Notifications(*Draw2D), std::vector<std::string>{scene::ScenePictureText}) << "after the first Draw";
}

// Qt 6.4's bridge warns twice when a screen reader answers a key late, as
// Orca often does; those two warnings are dropped, any other one is shown.
TEST(ToolkitMessages, DropOnlyTheLateKeyAnswerWarnings)
{
    testing::internal::CaptureStderr();
    qWarning() << "QSpiApplication::keyEventError "
               << "org.freedesktop.DBus.Error.NoReply"
               << "Did not receive a reply.";
    qWarning("QSpiApplication::notifyKeyboardListenerCallback with no queued key called");
    qWarning("QSpiApplication: another warning");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "QSpiApplication: another warning\n");
}

}  // namespace
