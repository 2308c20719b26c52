// SPDX-License-Identifier: MIT
// Exploring the picture on Win32: its parts as MSAA objects, the keys that
// move between them and the focus events that follow, and the mark over
// the current part, on a tree made by hand over the drawn scene.
#include "RunningProgram.h"
#include "platform/win32/Toolkit.h"
#include "win32/WinEvents.h"

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

// Every interface request in this file asks for this IID, taken from the IAccessible declaration
// in oleacc.h by __uuidof.
const IID& AccessibleInterface = __uuidof(IAccessible);

// Boxes inside the picture, but the overview's, which is all of it.
TPictureParts HandMadeParts()
{
    // Boxes read left, top, right, bottom: the axis's {20, 240, 480, 260} is reported by Line as
    // at (20, 240) 460x20.
    TPicturePart overview{"overview", "Two triangles over two axes.", {0, 0, 500, 500}, {}, {}};
    TPicturePart axis{"x axis", "From -2 to 9.", {20, 240, 480, 260}, {}, {}};
    axis.Children = {{"tick 1", "At 1.", {100, 235, 110, 265}, {}, {}},
                     {"tick 2", "At 2.", {200, 235, 210, 265}, {}, {}}};
    TPicturePart teal{"teal triangle", "Counterclockwise.", {100, 100, 200, 200}, {}, {3}};
    teal.Children = {{"corner (0, 0)", "Goes to (6, 5).", {96, 196, 104, 204}, {}, {3, 0}},
                     {"corner (4, 1)", "Goes to (-1, 3).", {196, 150, 204, 158}, {}, {3, 1}}};
    TPicturePart purple{"purple triangle", "Clockwise.", {250, 50, 450, 200}, {}, {2}};
    purple.Children = {{"corner (6, 5)", "Comes from (0, 0).", {246, 196, 254, 204}, {}, {2, 0}},
                       {"corner (-1, 3)", "Comes from (4, 1).", {446, 46, 454, 54}, {}, {2, 1}}};
    // This order gives the positions the tests expect: overview 1 of 4, x axis 2, teal triangle 3,
    // purple triangle 4.
    return {overview, axis, teal, purple};
}

// Each IAccessible getter here is handed this to ask about the object itself rather than one of
// its child ids.
VARIANT Self()
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// Deleter that lets an Accessible give back its one COM reference when it goes out of scope.
struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
using Accessible = std::unique_ptr<IAccessible, Releaser>;

// Takes over the caller's reference on dispatch: it is released whether or not QueryInterface gave
// an IAccessible, so the result holds the only reference the test keeps; a null dispatch gives an
// empty result.
Accessible FromDispatch(IDispatch* dispatch)
{
    IAccessible* object = nullptr;
    if (dispatch) {
        dispatch->QueryInterface(AccessibleInterface, reinterpret_cast<void**>(&object));
        dispatch->Release();
    }
    return Accessible(object);
}

// A VARIANT that a call filled with an object, or nothing.
Accessible FromVariant(VARIANT& variant)
{
    // A child id (VT_I4) or an empty VARIANT gives null and is left as it is, for the caller to
    // clear.
    if (variant.vt != VT_DISPATCH)
        return nullptr;
    // Marking the VARIANT empty hands its reference to FromDispatch, so a later VariantClear on it
    // does not release the object a second time.
    variant.vt = VT_EMPTY;
    return FromDispatch(variant.pdispVal);
}

std::string Name(IAccessible& object)
{
    BSTR name = nullptr;
    // Only S_OK counts, so S_FALSE also gives the placeholder and no BSTR is freed.
    if (object.get_accName(Self(), &name) != S_OK)
        return "(no name)";
    std::string result = Utf8(name);
    SysFreeString(name);
    return result;
}

// The line a client reads for a part: role, "name", states, the box in
// picture pixels (its screen place less the picture's), "description".
std::string Line(IAccessible& object, POINT origin)
{
    VARIANT role{}, state{};
    // A failed call and any role but ROLE_SYSTEM_GRAPHIC print the same marker, so an expected
    // tree matches only when every part reports itself as a graphic.
    std::string line = object.get_accRole(Self(), &role) == S_OK && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_GRAPHIC
                           ? "graphic"
                           : "(not a graphic)";
    line += " \"" + Name(object) + "\"";
    if (object.get_accState(Self(), &state) == S_OK && state.vt == VT_I4) {
        const struct {
            long bit;
            const char* text;
        } states[] = {{STATE_SYSTEM_FOCUSED, "focused"},
                      {STATE_SYSTEM_EXPANDED, "expanded"},
                      {STATE_SYSTEM_COLLAPSED, "collapsed"},
                      {STATE_SYSTEM_FOCUSABLE, "focusable"}};
        // Known bits are printed in table order and cleared from rest; whatever remains is printed
        // as a number, so an unexpected state makes the expected strings differ. FOCUSED with
        // FOCUSABLE reads " focused focusable", the order the tests search for.
        long rest = state.lVal;
        for (const auto& [bit, text] : states)
            if (rest & bit) {
                line += std::string(" ") + text;
                rest &= ~bit;
            }
        if (rest)
            line += " (other states " + std::to_string(rest) + ")";
    }
    long left = 0, top = 0, width = 0, height = 0;
    // accLocation answers in screen coordinates; subtracting the picture's origin turns them into
    // picture pixels, as in the box given to each part.
    if (object.accLocation(&left, &top, &width, &height, Self()) == S_OK)
        line += " at (" + std::to_string(left - origin.x) + ", " + std::to_string(top - origin.y) + ") " +
                std::to_string(width) + "x" + std::to_string(height);
    BSTR description = nullptr;
    // With no description the line simply ends after the box.
    if (object.get_accDescription(Self(), &description) == S_OK) {
        line += " \"" + Utf8(description) + "\"";
        SysFreeString(description);
    }
    return line;
}

// The children's lines, depth first, indented by depth, as AccessibleChildren
// gives them.
void ReadChildren(IAccessible& object, POINT origin, int depth, std::string& text)
{
    long count = 0;
    // A failed count, or a count of zero or less, ends this branch, so a leaf adds no lines below
    // itself.
    if (object.get_accChildCount(&count) != S_OK || count <= 0)
        return;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    // AccessibleChildren may fill fewer entries than asked; only the first obtained are read.
    if (FAILED(AccessibleChildren(&object, 0, count, children.data(), &obtained)))
        return;
    for (LONG i = 0; i < obtained; ++i)
        if (Accessible child = FromVariant(children[std::size_t(i)])) {
            text += std::string(std::size_t(depth), ' ') + Line(*child, origin) + "\n";
            ReadChildren(*child, origin, depth + 1, text);
        } else {
            text += std::string(std::size_t(depth), ' ') + "(a child that is no object)\n";
            // Entries that are not objects are cleared here; object entries were already emptied
            // by FromVariant, so clearing them would do nothing.
            VariantClear(&children[std::size_t(i)]);
        }
}

// The drawn scene, the hand-made parts, and the drawing window active with
// the picture focused, as after Alt+Tab to it.
class Exploring : public RunningProgram {
protected:
    void SetUp() override
    {
        // COM is set up before the program starts and undone in TearDown only after it has
        // stopped, so the accessible objects live within one apartment.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        RunningProgram::SetUp();
        Click(Control_Panel->Button1);
        // The hand-made parts are installed after the Draw click, so they are the ones every test
        // reads.
        Draw2D->Image1->SetParts(HandMadeParts());
        picture_ = Toolkit::Window(*Draw2D->Image1);
        SetForegroundWindow(Toolkit::Window(*Draw2D));
        ASSERT_TRUE(driver::WaitUntilActive(*Draw2D));
        // The focused states checked by the tests apply only while the picture itself has the
        // focus.
        ASSERT_TRUE(driver::HasFocus(*Draw2D->Image1));
        // Activation's own focus events are handled here, so a hook made later in a test hears
        // only what the test does.
        driver::ProcessEvents();
    }
    void TearDown() override
    {
        RunningProgram::TearDown();
        CoUninitialize();
    }

    // Posted to the picture, as typed keys pass the dialog manager.
    void Press(WPARAM virtualKey) const
    {
        // Repeat count 1 in the low word and the key's scan code from bit 16; the key-up message
        // adds bits 30 and 31, previous state down and released.
        const LPARAM keyData = 1 | LPARAM(MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC)) << 16;
        PostMessageW(picture_, WM_KEYDOWN, virtualKey, keyData);
        PostMessageW(picture_, WM_KEYUP, virtualKey, keyData | LPARAM(3) << 30);
        // Posted messages are handled only when the queue is pumped, so this is what lets the key
        // act before the test reads the result.
        driver::ProcessEvents();
    }

    Accessible PictureObject() const
    {
        IAccessible* object = nullptr;
        // A failed call leaves object null, giving an empty Accessible that each caller asserts
        // on.
        AccessibleObjectFromWindow(picture_, DWORD(OBJID_CLIENT), AccessibleInterface,
                                   reinterpret_cast<void**>(&object));
        return Accessible(object);
    }

    // The picture's top-left corner on screen, from its window's rectangle:
    // it has no border.
    POINT Origin() const
    {
        RECT bounds;
        GetWindowRect(picture_, &bounds);
        // The window rectangle's corner is also the client area's because the picture has no
        // border.
        return {bounds.left, bounds.top};
    }

    HWND picture_ = nullptr;
};

TEST_F(Exploring, ThePartsAreThePicturesChildrenWithTheirNamesBoxesAndFacts)
{
    Accessible picture = PictureObject();
    ASSERT_TRUE(picture);
    // The picture keeps its name and description.
    EXPECT_EQ(Name(*picture), "Picture");
    std::string tree;
    // Top-level parts are read at depth 0, their children one space in.
    ReadChildren(*picture, Origin(), 0, tree);
    EXPECT_EQ(tree, "graphic \"overview, 1 of 4\" focusable at (0, 0) 500x500 \"Two triangles over two axes.\"\n"
                    "graphic \"x axis, 2 of 4\" collapsed focusable at (20, 240) 460x20 \"From -2 to 9.\"\n"
                    " graphic \"tick 1, 1 of 2\" focusable at (100, 235) 10x30 \"At 1.\"\n"
                    " graphic \"tick 2, 2 of 2\" focusable at (200, 235) 10x30 \"At 2.\"\n"
                    "graphic \"teal triangle, 3 of 4\" collapsed focusable at (100, 100) 100x100 "
                    "\"Counterclockwise.\"\n"
                    " graphic \"corner (0, 0), 1 of 2\" focusable at (96, 196) 8x8 \"Goes to (6, 5).\"\n"
                    " graphic \"corner (4, 1), 2 of 2\" focusable at (196, 150) 8x8 \"Goes to (-1, 3).\"\n"
                    "graphic \"purple triangle, 4 of 4\" collapsed focusable at (250, 50) 200x150 \"Clockwise.\"\n"
                    " graphic \"corner (6, 5), 1 of 2\" focusable at (246, 196) 8x8 \"Comes from (0, 0).\"\n"
                    " graphic \"corner (-1, 3), 2 of 2\" focusable at (446, 46) 8x8 \"Comes from (4, 1).\"\n");
}

// The current part is focused while the picture has the focus, and the
// parts it is inside are expanded.
TEST_F(Exploring, TheCurrentPartIsFocusedAndThePartsAroundItExpanded)
{
    // Right, Down, Down lead to the teal triangle {2}; Right, Down then reach its second corner
    // {2, 1}.
    Press(VK_RIGHT);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RIGHT);
    Press(VK_DOWN);
    ASSERT_EQ(Draw2D->Image1->CurrentPart(), (TPartPath{2, 1}));
    Accessible picture = PictureObject();
    ASSERT_TRUE(picture);
    std::string tree;
    ReadChildren(*picture, Origin(), 0, tree);
    // Only parts around the current one are expanded; purple, which does not contain it, stays
    // collapsed.
    EXPECT_NE(tree.find("\"teal triangle, 3 of 4\" expanded focusable"), std::string::npos) << tree;
    EXPECT_NE(tree.find("\"corner (4, 1), 2 of 2\" focused focusable"), std::string::npos) << tree;
    EXPECT_NE(tree.find("\"purple triangle, 4 of 4\" collapsed focusable"), std::string::npos) << tree;
    VARIANT focus{};
    ASSERT_EQ(picture->get_accFocus(&focus), S_OK);
    // If get_accFocus answered a child id instead of an object, FromVariant gives null and the
    // assertion below reports it.
    Accessible focused = FromVariant(focus);
    ASSERT_TRUE(focused) << "the picture's focus is no object";
    EXPECT_EQ(Name(*focused), "corner (4, 1), 2 of 2");

    // With the focus elsewhere the part is no longer focused.
    SetForegroundWindow(Toolkit::Window(*Control_Panel));
    ASSERT_TRUE(driver::WaitUntilActive(*Control_Panel));
    tree.clear();
    ReadChildren(*picture, Origin(), 0, tree);
    // Once the control panel is active, no line in the tree may carry the focused state.
    EXPECT_EQ(tree.find("focused"), std::string::npos) << tree;
}

// accNavigate's logical directions from the picture and from parts, and
// get_accParent back; where nothing is there, S_FALSE.
TEST_F(Exploring, NavigationAmongThePartsLeadsWhereTheKeysDo)
{
    Accessible picture = PictureObject();
    ASSERT_TRUE(picture);
    // S_FALSE with an empty VARIANT is the only answer read as nothing; any other failure, or an
    // answer that is no object, shows its HRESULT.
    auto navigate = [](IAccessible& from, long direction, VARIANT start = Self()) -> std::string {
        VARIANT end{};
        const HRESULT result = from.accNavigate(direction, start, &end);
        if (result == S_FALSE && end.vt == VT_EMPTY)
            return "(nothing)";
        Accessible reached = FromVariant(end);
        return result == S_OK && reached ? Name(*reached) : "(error " + std::to_string(result) + ")";
    };
    // Child ids are 1-based places among the parent's children: 2 is the x axis, 1 the overview. A
    // failed get_accChild leaves dispatch null and gives an empty result.
    auto child = [](IAccessible& parent, long place) {
        VARIANT id = Self();
        id.lVal = place;
        IDispatch* dispatch = nullptr;
        parent.get_accChild(id, &dispatch);
        return FromDispatch(dispatch);
    };
    Accessible axis = child(*picture, 2);
    ASSERT_TRUE(axis);
    Accessible tick = child(*axis, 2);
    ASSERT_TRUE(tick);
    Accessible overview = child(*picture, 1);
    ASSERT_TRUE(overview);
    // Names the axis by its child id on the picture, to navigate from a child id instead of from
    // the axis's own object.
    VARIANT axisId = Self();
    axisId.lVal = 2;

    const struct {
        const char* from;
        IAccessible& object;
        long direction;
        VARIANT start;
        std::string reached;
    } rows[] = {
        {"picture", *picture, NAVDIR_FIRSTCHILD, Self(), "overview, 1 of 4"},
        {"picture", *picture, NAVDIR_LASTCHILD, Self(), "purple triangle, 4 of 4"},
        {"picture, from the axis's id", *picture, NAVDIR_NEXT, axisId, "teal triangle, 3 of 4"},
        {"x axis", *axis, NAVDIR_NEXT, Self(), "teal triangle, 3 of 4"},
        {"x axis", *axis, NAVDIR_PREVIOUS, Self(), "overview, 1 of 4"},
        {"x axis", *axis, NAVDIR_FIRSTCHILD, Self(), "tick 1, 1 of 2"},
        {"x axis", *axis, NAVDIR_LASTCHILD, Self(), "tick 2, 2 of 2"},
        {"overview", *overview, NAVDIR_PREVIOUS, Self(), "(nothing)"},
        {"overview", *overview, NAVDIR_FIRSTCHILD, Self(), "(nothing)"},
        {"tick 2", *tick, NAVDIR_NEXT, Self(), "(nothing)"},
        {"tick 2", *tick, NAVDIR_PREVIOUS, Self(), "tick 1, 1 of 2"},
    };
    // A failure names the starting object and the direction's number.
    for (const auto& row : rows)
        EXPECT_EQ(navigate(row.object, row.direction, row.start), row.reached)
            << "from " << row.from << ", direction " << row.direction;

    auto parentOf = [](IAccessible& object) {
        IDispatch* parent = nullptr;
        // If get_accParent fails, parent stays null and the result reads "(none)".
        object.get_accParent(&parent);
        Accessible reached = FromDispatch(parent);
        return reached ? Name(*reached) : "(none)";
    };
    EXPECT_EQ(parentOf(*tick), "x axis, 2 of 4");
    // A top-level part's parent is the picture's own object, named "Picture".
    EXPECT_EQ(parentOf(*axis), "Picture");
}

// Each key moves the current part and the focus event names it by an id
// that the picture's get_accChild resolves to the part, as a screen reader
// reads it (AccessibleObjectFromEvent); Escape gives the focus back to the
// picture itself.
TEST_F(Exploring, EachKeyTellsTheFocusOnThePartItLeadsTo)
{
    const struct {
        const char* key;
        WPARAM virtualKey;
        TPartPath path;
        std::string heard;
    } rows[] = {
        {"Right", VK_RIGHT, {0}, "overview, 1 of 4"},
        {"Down", VK_DOWN, {1}, "x axis, 2 of 4"},
        {"Right", VK_RIGHT, {1, 0}, "tick 1, 1 of 2"},
        {"End", VK_END, {1, 1}, "tick 2, 2 of 2"},
        {"Home", VK_HOME, {1, 0}, "tick 1, 1 of 2"},
        {"Left", VK_LEFT, {1}, "x axis, 2 of 4"},
        {"Down", VK_DOWN, {2}, "teal triangle, 3 of 4"},
        {"M", 'M', {3}, "purple triangle, 4 of 4"},
        {"Right", VK_RIGHT, {3, 0}, "corner (6, 5), 1 of 2"},
        {"Down", VK_DOWN, {3, 1}, "corner (-1, 3), 2 of 2"},
        {"M", 'M', {2, 1}, "corner (4, 1), 2 of 2"},
        {"Up", VK_UP, {2, 0}, "corner (0, 0), 1 of 2"},
        {"Escape", VK_ESCAPE, {}, "Picture"},
    };
    // Rows run in order, each key starting from the part the row before reached. M's target
    // matches the last field of the part it leaves: the teal triangle's {3} leads to path {3},
    // purple's corner's {2, 1} to path {2, 1}.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // A hook made afresh for each row, so exactly one focus event is expected per key.
        WinEvents focus(EVENT_OBJECT_FOCUS, GetCurrentProcessId());
        ASSERT_TRUE(focus.Hooked());
        Press(row.virtualKey);
        EXPECT_EQ(Draw2D->Image1->CurrentPart(), row.path);
        EXPECT_TRUE(driver::HasFocus(*Draw2D->Image1));
        ASSERT_EQ(focus.Events().size(), 1u);
        const WinEvents::Event event = focus.Events().back();
        EXPECT_EQ(event.window, picture_);
        // Only Escape, which empties the path, names the picture itself; every other key's event
        // carries a child id.
        EXPECT_EQ(event.childId == CHILDID_SELF, row.path.empty()) << "child id " << event.childId;
        Accessible object(WinEvents::ObjectOf(event));
        ASSERT_TRUE(object) << "child id " << event.childId << " resolves to no object of its own";
        EXPECT_EQ(Name(*object), row.heard);
        VARIANT state{};
        ASSERT_EQ(object->get_accState(Self(), &state), S_OK);
        // The focused state is read on the part's own object, not on the picture.
        EXPECT_EQ(state.lVal & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
    }
}

// With Ctrl or Shift held the keys are not exploring's. Typed, so that the
// keyboard's state holds the modifier.
TEST_F(Exploring, KeysWithCtrlOrShiftLeaveTheCurrentPart)
{
    Press(VK_RIGHT);
    ASSERT_EQ(Draw2D->Image1->CurrentPart(), TPartPath{0});
    for (WORD modifier : std::vector<WORD>{VK_CONTROL, VK_SHIFT})
        for (WORD key : std::vector<WORD>{VK_DOWN, VK_END, 'M', VK_ESCAPE}) {
            // Modifier down, key down, key up, modifier up: the flags mark the last two entries as
            // releases.
            INPUT keys[4]{};
            const WORD order[] = {modifier, key, key, modifier};
            for (int i = 0; i < 4; ++i) {
                keys[i].type = INPUT_KEYBOARD;
                keys[i].ki.wVk = order[i];
                keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
            }
            // SendInput returns how many events it inserted; fewer than four means the input was
            // blocked and the check below would mean nothing.
            ASSERT_EQ(SendInput(4, keys, sizeof *keys), 4u);
            driver::ProcessEvents();
            EXPECT_EQ(Draw2D->Image1->CurrentPart(), TPartPath{0}) << "key " << key << " with " << modifier;
        }
    // Alone again, they are.
    Press(VK_DOWN);
    // Down from the overview {0} reaches the x axis {1}, so the keys were ignored only because of
    // the modifier.
    EXPECT_EQ(Draw2D->Image1->CurrentPart(), TPartPath{1});
}

// Back on the picture after Alt+Tab, the reader hears the picture, then
// the part it was on.
TEST_F(Exploring, ThePictureFocusedAgainTellsTheCurrentPartAfterThePicture)
{
    Press(VK_RIGHT);
    Press(VK_DOWN);
    SetForegroundWindow(Toolkit::Window(*Control_Panel));
    ASSERT_TRUE(driver::WaitUntilActive(*Control_Panel));
    // The hook is made only after this, so leaving the drawing window adds no events to what is
    // checked.
    driver::ProcessEvents();
    WinEvents focus(EVENT_OBJECT_FOCUS, GetCurrentProcessId());
    ASSERT_TRUE(focus.Hooked());
    SetForegroundWindow(Toolkit::Window(*Draw2D));
    ASSERT_TRUE(driver::WaitUntilActive(*Draw2D));
    driver::ProcessEvents();
    ASSERT_GE(focus.Events().size(), 2u);
    const WinEvents::Event last = focus.Events().back();
    // Of the events heard, the second-to-last must be the picture itself and the last the part it
    // was on, the x axis after Right, Down.
    const WinEvents::Event before = focus.Events()[focus.Events().size() - 2];
    EXPECT_EQ(before.window, picture_);
    EXPECT_EQ(before.childId, CHILDID_SELF);
    EXPECT_EQ(last.window, picture_);
    Accessible object(WinEvents::ObjectOf(last));
    ASSERT_TRUE(object) << "child id " << last.childId << " resolves to no object of its own";
    EXPECT_EQ(Name(*object), "x axis, 2 of 4");
}

// A client may hold a part's object past new parts, or past the window: it
// answers an error from then on, and the client's Release is the last.
TEST_F(Exploring, APartsObjectKeptPastNewPartsAnswersAnErrorAndIsFreed)
{
    Accessible picture = PictureObject();
    ASSERT_TRUE(picture);
    auto firstChild = [&] {
        VARIANT id = Self();
        id.lVal = 1;
        IDispatch* dispatch = nullptr;
        picture->get_accChild(id, &dispatch);
        // Ownership is released so the test can see the count Release returns.
        return FromDispatch(dispatch).release();
    };
    IAccessible* kept = firstChild();
    ASSERT_TRUE(kept);
    // Setting the same parts again still replaces the objects; the old one answers
    // CO_E_OBJNOTCONNECTED even though an equal part exists.
    Draw2D->Image1->SetParts(HandMadeParts());
    BSTR name = nullptr;
    EXPECT_EQ(kept->get_accName(Self(), &name), CO_E_OBJNOTCONNECTED);
    IDispatch* parent = nullptr;
    EXPECT_EQ(kept->get_accParent(&parent), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(kept->Release(), 0u);

    // The new parts' objects answer.
    kept = firstChild();
    ASSERT_TRUE(kept);
    EXPECT_EQ(Name(*kept), "overview, 1 of 4");
    // The test drops its picture object first, so after Shutdown the kept part object is the only
    // one still held.
    picture.reset();
    Application.Shutdown();
    EXPECT_EQ(kept->get_accName(Self(), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(kept->Release(), 0u);
}

TEST_F(Exploring, TheMarkIsDrawnAroundTheCurrentPartOverThePictureAndNeverIntoIt)
{
    // drawn is the picture's bitmap; Shown is what the window shows on screen over 500 by 500
    // pixels.
    const Pixels drawn = PixelsOf(Picture());
    EXPECT_EQ(FirstDifference(drawn, driver::Shown(*Draw2D, 500, 500)), "") << "no part chosen";
    // The overview's box is all of the picture: its mark lies outside.
    const struct {
        const char* part;
        std::vector<WPARAM> keys;
        TBox box;
    } rows[] = {
        {"overview", {VK_RIGHT}, {0, 0, 500, 500}},
        {"teal triangle", {VK_DOWN, VK_DOWN}, {100, 100, 200, 200}},
        {"its corner (4, 1)", {VK_RIGHT, VK_DOWN}, {196, 150, 204, 158}},
        {"purple's corner (-1, 3), by M", {'M'}, {446, 46, 454, 54}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.part);
        // Keys continue from the previous row: Right, Down reach teal's corner {2, 1}, and M from
        // there reaches purple's corner {3, 1}.
        for (WPARAM key : row.keys)
            Press(key);
        const TBox& box = row.box;
        EXPECT_EQ(FirstDifference(WithMark(drawn, box.Left, box.Top, box.Right, box.Bottom),
                                  driver::Shown(*Draw2D, 500, 500)),
                  "");
        // The mark is drawn over the picture, so the bitmap itself must stay as it was drawn.
        EXPECT_EQ(FirstDifference(drawn, PixelsOf(Picture())), "") << "the bitmap changed";
    }
    // Escape leaves no part current, so no mark is drawn.
    Press(VK_ESCAPE);
    EXPECT_EQ(FirstDifference(drawn, driver::Shown(*Draw2D, 500, 500)), "") << "back on the whole picture";
}

// Before any parts every key leads nowhere, and the picture shows as ever;
// Tab is not exploring's and goes on to the dialog manager.
TEST_F(Exploring, WithoutPartsTheKeysLeaveThePictureAsItIs)
{
    Draw2D->Image1->SetParts({});
    // Lets any repaint from emptying the parts finish before the bitmap is read.
    driver::ProcessEvents();
    const Pixels drawn = PixelsOf(Picture());
    WinEvents focus(EVENT_OBJECT_FOCUS, GetCurrentProcessId());
    ASSERT_TRUE(focus.Hooked());
    for (WPARAM key : std::vector<WPARAM>{VK_RIGHT, VK_DOWN, VK_END, 'M', VK_ESCAPE})
        Press(key);
    EXPECT_TRUE(Draw2D->Image1->CurrentPart().empty());
    // With no parts, any focus event heard can only name the picture itself.
    for (const WinEvents::Event& event : focus.Events())
        EXPECT_EQ(event.childId, CHILDID_SELF);
    EXPECT_EQ(FirstDifference(drawn, driver::Shown(*Draw2D, 500, 500)), "");
    Accessible picture = PictureObject();
    ASSERT_TRUE(picture);
    long count = -1;
    EXPECT_EQ(picture->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    // The picture is still the window's only tab stop, so Tab leaves the focus where it was.
    Press(VK_TAB);
    EXPECT_TRUE(driver::HasFocus(*Draw2D->Image1));
}

}  // namespace
