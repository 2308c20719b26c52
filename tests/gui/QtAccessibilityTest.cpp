// SPDX-License-Identifier: MIT
// What Qt's accessibility hands on to a screen reader; the Win32 backend
// does not serve Windows' accessibility API yet.
#include "RunningProgram.h"
#include "Scene.h"
#include "platform/qt/Toolkit.h"

#include <QAccessible>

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

}  // namespace
