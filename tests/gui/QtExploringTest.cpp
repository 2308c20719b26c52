// SPDX-License-Identifier: MIT
// Exploring the picture in the Qt program: the keys on the picture, the mark
// on screen, and the parts as Qt's accessibility hands them to a screen
// reader.
#include "RunningProgram.h"
#include "SmallTree.h"
#include "platform/qt/Toolkit.h"

#include <QAccessible>
#include <QKeySequence>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

std::string KeyName(Qt::Key key) { return QKeySequence(key).toString().toStdString(); }

class Exploring : public RunningProgram {
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        Click(Control_Panel->Button1);
        Draw2D->Image1->SetParts(SmallTree());
        QWidget* window = Toolkit::Window(*Draw2D);
        window->activateWindow();
        ASSERT_TRUE(driver::WaitUntilActive(*Draw2D));
        ASSERT_TRUE(PictureWidget()->hasFocus());
    }

    static QWidget* PictureWidget() { return Toolkit::Widget(*Draw2D->Image1); }
    static QAccessibleInterface* PictureInterface() { return QAccessible::queryAccessibleInterface(PictureWidget()); }
    static QAccessibleInterface* PartInterface(const TPartPath& path)
    {
        QAccessibleInterface* part = PictureInterface();
        for (std::size_t index : path)
            part = part ? part->child(int(index)) : nullptr;
        return part;
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(PictureWidget(), key, modifiers);
    }
    static const TPartPath& Current() { return Draw2D->Image1->CurrentPart(); }
    // By the keys: from the whole picture down each level to the index.
    static void GoTo(const TPartPath& path)
    {
        Press(Qt::Key_Escape);
        for (std::size_t level = 0; level < path.size(); ++level) {
            Press(Qt::Key_Right);
            for (std::size_t step = 0; step < path[level]; ++step)
                Press(Qt::Key_Down);
        }
    }
};

TEST_F(Exploring, ThePicturesKeysMoveTheCurrentPart)
{
    const struct {
        Qt::Key key;
        TPartPath to;
    } steps[] = {
        {Qt::Key_Down, {0}},    {Qt::Key_Down, {1}},  {Qt::Key_Right, {1, 0}}, {Qt::Key_End, {1, 2}},
        {Qt::Key_Home, {1, 0}}, {Qt::Key_Left, {1}},  {Qt::Key_Down, {2}},     {Qt::Key_Right, {2, 0}},
        {Qt::Key_M, {3, 1}},    {Qt::Key_Up, {3, 0}}, {Qt::Key_M, {2, 1}},     {Qt::Key_Escape, {}},
        {Qt::Key_End, {3}},     {Qt::Key_Left, {}},
    };
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(PathText(Current()), PathText(step.to)) << KeyName(step.key);
    }
    // With a modifier, or another key, it is not exploring's.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down, Qt::ControlModifier);
    Press(Qt::Key_M, Qt::AltModifier);
    Press(Qt::Key_A);
    EXPECT_EQ(PathText(Current()), "{0}");
}

// Each pixel of the window: black on the 2 px around the part's box, the
// picture's own everywhere else; the bitmap itself untouched, and the
// window as before once no part is chosen.
TEST_F(Exploring, TheMarkStandsAroundTheCurrentPartOverThePicture)
{
    driver::ProcessEvents();
    const Pixels bitmapBefore = PixelsOf(Picture());
    const Pixels shownBefore = driver::Shown(*Draw2D, 500, 500);
    ASSERT_EQ(shownBefore, bitmapBefore);

    for (TPartPath path : {TPartPath{2}, TPartPath{3, 2}, TPartPath{0}}) {
        SCOPED_TRACE(PathText(path));
        GoTo(path);
        ASSERT_EQ(PathText(Current()), PathText(path));
        driver::ProcessEvents();
        const TBox box = PartAt(SmallTree(), path)->Box;
        const Pixels marked = WithMark(bitmapBefore, box.Left, box.Top, box.Right, box.Bottom);
        EXPECT_EQ(FirstDifference(marked, driver::Shown(*Draw2D, 500, 500)), "");
        // The overview's mark lies outside the picture: nothing of it shows.
        EXPECT_EQ(marked == bitmapBefore, path == TPartPath{0});
        EXPECT_EQ(PixelsOf(Picture()), bitmapBefore) << "the bitmap";
    }
    Press(Qt::Key_Escape);
    driver::ProcessEvents();
    EXPECT_EQ(driver::Shown(*Draw2D, 500, 500), shownBefore) << "no part chosen";
}

// The parts as a screen reader finds them: images, named with their place,
// their facts as description, their boxes on screen, nested as in the tree.
TEST_F(Exploring, ThePartsAreThePicturesAccessibleChildren)
{
    QAccessibleInterface* picture = PictureInterface();
    ASSERT_EQ(picture->childCount(), 4);
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), "Picture");
    const QPoint origin = PictureWidget()->mapToGlobal(QPoint(0, 0));
    const TPictureParts tree = SmallTree();
    const struct {
        TPartPath path;
        std::string name;
        int children;
    } cases[] = {
        {{0}, "overview, 1 of 4", 0},      {{1}, "x axis, 2 of 4", 3},           {{1, 2}, "scale note, 3 of 3", 0},
        {{2}, "teal triangle, 3 of 4", 4}, {{2, 1}, "corner (4, 1), 2 of 4", 0}, {{3, 2}, "corner (8, 12), 3 of 3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PathText(c.path));
        QAccessibleInterface* part = PartInterface(c.path);
        ASSERT_TRUE(part && part->isValid());
        EXPECT_EQ(part->role(), QAccessible::Graphic);
        EXPECT_EQ(part->text(QAccessible::Name).toStdString(), c.name);
        EXPECT_EQ(part->text(QAccessible::Description).toStdString(), PartAt(tree, c.path)->Facts);
        const TBox box = PartAt(tree, c.path)->Box;
        EXPECT_EQ(part->rect(),
                  QRect(origin + QPoint(box.Left, box.Top), QSize(box.Right - box.Left, box.Bottom - box.Top)));
        EXPECT_TRUE(part->state().focusable);
        EXPECT_EQ(part->childCount(), c.children);
        EXPECT_EQ(part->window(), Toolkit::Window(*Draw2D)->windowHandle());
        // The same object each time, and the way back up.
        EXPECT_EQ(PartInterface(c.path), part);
        QAccessibleInterface* parent = part->parent();
        EXPECT_EQ(parent, c.path.size() == 1 ? picture : PartInterface({c.path[0]}));
        EXPECT_EQ(parent->indexOfChild(part), int(c.path.back()));
    }
    EXPECT_EQ(picture->indexOfChild(PartInterface({2, 1})), -1) << "not a child of the picture";
    EXPECT_EQ(PartInterface({2})->indexOfChild(PartInterface({3, 1})), -1) << "not a child of the teal triangle";
    EXPECT_EQ(picture->child(4), nullptr);
}

TEST_F(Exploring, TheCurrentPartIsFocusedAndItsParentsExpanded)
{
    GoTo({2, 1});
    ASSERT_EQ(PathText(Current()), "{2,1}");
    EXPECT_TRUE(PartInterface({2, 1})->state().focused);
    EXPECT_FALSE(PartInterface({2, 0})->state().focused);
    EXPECT_FALSE(PartInterface({2})->state().focused);
    EXPECT_TRUE(PartInterface({2})->state().expandable);
    EXPECT_TRUE(PartInterface({2})->state().expanded);
    EXPECT_FALSE(PartInterface({3})->state().expanded);
    EXPECT_FALSE(PartInterface({2, 1})->state().expandable);
    EXPECT_EQ(PictureInterface()->focusChild(), PartInterface({2, 1}));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(PartInterface({2, 1})->state().focused);
    EXPECT_EQ(PictureInterface()->focusChild(), nullptr);
}

// A new tree keeps the interfaces of the paths it still has, reading the
// new parts; those of the paths gone no longer resolve.
TEST_F(Exploring, ANewTreeKeepsTheInterfacesOfThePathsItStillHas)
{
    GoTo({2, 3});
    ASSERT_EQ(PathText(Current()), "{2,3}");
    QAccessibleInterface* side = PartInterface({2, 3});
    QAccessibleInterface* triangle = PartInterface({2});
    const QAccessible::Id sideId = QAccessible::uniqueId(side);

    Draw2D->Image1->SetParts(SmallTree());
    EXPECT_EQ(PartInterface({2, 3}), side);
    EXPECT_EQ(QAccessible::accessibleInterface(sideId), side);

    TPictureParts renamed = SmallTree();
    renamed[2].Name = "teal triangle, drawn again";
    renamed[2].Children.pop_back();
    Draw2D->Image1->SetParts(renamed);
    EXPECT_EQ(PathText(Current()), "{2}");
    EXPECT_EQ(QAccessible::accessibleInterface(sideId), nullptr) << "the side is gone";
    EXPECT_EQ(PartInterface({2}), triangle);
    EXPECT_EQ(triangle->text(QAccessible::Name).toStdString(), "teal triangle, drawn again, 3 of 4");
    EXPECT_EQ(triangle->childCount(), 3);
    EXPECT_TRUE(triangle->state().focused);

    const QAccessible::Id triangleId = QAccessible::uniqueId(triangle);
    Draw2D->Image1->SetParts({});
    EXPECT_EQ(PictureInterface()->childCount(), 0);
    EXPECT_TRUE(Current().empty());
    EXPECT_EQ(QAccessible::accessibleInterface(triangleId), nullptr);
}

// The window's end takes its parts' interfaces with it.
TEST_F(Exploring, ThePartsInterfacesGoWithTheWindow)
{
    std::vector<QAccessible::Id> ids;
    for (TPartPath path : {TPartPath{0}, TPartPath{2, 1}, TPartPath{3}})
        ids.push_back(QAccessible::uniqueId(PartInterface(path)));
    Application.Shutdown();
    for (QAccessible::Id id : ids)
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

}  // namespace
