// SPDX-License-Identifier: MIT
// The real morvane.exe as a screen reader meets it on Windows: read and
// driven from another process through MSAA (oleacc), as NVDA and JAWS read
// and drive it, its windows managed by openbox as on a desktop.
#include "ScenePicture.h"
#include "win32/WinEvents.h"

#include <gtest/gtest.h>

#include <oleacc.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace scene;

// __uuidof writes IID_IAccessible out from the header: mingw-w64's import
// library has it as code, a jump thunk, and Wine answers a QueryInterface
// with that address E_NOINTERFACE.
const IID& AccessibleInterface = __uuidof(IAccessible);

std::string Utf8(const wchar_t* text)
{
    if (!text)
        return "";
    std::string narrow(std::size_t(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), int(narrow.size()), nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

std::wstring Utf16(const std::string& text)
{
    std::wstring wide(std::size_t(MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), int(wide.size()));
    wide.pop_back();
    return wide;
}

// Handles this thread's messages, the win events' among them, until the
// condition holds or timeout passes; true if it held.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeout = 10000)
{
    const ULONGLONG deadline = GetTickCount64() + timeout;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (condition())
            return true;
        if (GetTickCount64() > deadline)
            return false;
        Sleep(20);
    }
}

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
using Accessible = std::unique_ptr<IAccessible, Releaser>;

Accessible FromWindow(HWND window, LONG objectId)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(objectId), AccessibleInterface,
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return Accessible(object);
}

VARIANT Self()
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// A text property, "" when there is none.
std::string Text(IAccessible& object, HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*))
{
    BSTR text = nullptr;
    if ((object.*property)(Self(), &text) != S_OK)
        return "";
    std::string result = Utf8(text);
    SysFreeString(text);
    return result;
}

long Role(IAccessible& object)
{
    VARIANT role{};
    return object.get_accRole(Self(), &role) == S_OK && role.vt == VT_I4 ? role.lVal : 0;
}

// The line the client reads for an object: role, "name", the states by
// name, (default action), description "text".
std::string Line(IAccessible& object)
{
    wchar_t text[128] = L"";
    std::string line = GetRoleTextW(DWORD(Role(object)), text, 128) ? Utf8(text) : "(no role)";
    line += " \"" + Text(object, &IAccessible::get_accName) + "\"";
    VARIANT state{};
    if (object.get_accState(Self(), &state) == S_OK && state.vt == VT_I4)
        for (DWORD bit = 1; bit && bit <= DWORD(state.lVal); bit <<= 1)
            if (DWORD(state.lVal) & bit && GetStateTextW(bit, text, 128))
                line += " " + Utf8(text);
    if (const std::string action = Text(object, &IAccessible::get_accDefaultAction); !action.empty())
        line += " (" + action + ")";
    if (const std::string description = Text(object, &IAccessible::get_accDescription); !description.empty())
        line += " description \"" + description + "\"";
    return line;
}

// The tree of the program's windows as the client reads it, one object a
// line, indented by depth; the buttons and the picture kept by name.
struct Tree {
    std::string text;
    std::map<std::string, Accessible> named;
};

// Wine's window objects answer nothing: a child window is read as its
// client area, whose object has the role and the name. The picture's
// children are its parts, read on their own (ReadParts).
void Read(Accessible object, int depth, Tree& tree)
{
    tree.text += std::string(std::size_t(depth), ' ') + Line(*object) + "\n";
    const long role = Role(*object);
    long count = 0;
    if (role != ROLE_SYSTEM_GRAPHIC && object->get_accChildCount(&count) == S_OK && count > 0) {
        std::vector<VARIANT> children(static_cast<std::size_t>(count));
        LONG obtained = 0;
        if (SUCCEEDED(AccessibleChildren(object.get(), 0, count, children.data(), &obtained)))
            for (LONG i = 0; i < obtained; ++i) {
                VARIANT& child = children[std::size_t(i)];
                IAccessible* window = nullptr;
                HWND handle = nullptr;
                if (child.vt == VT_DISPATCH &&
                    SUCCEEDED(child.pdispVal->QueryInterface(AccessibleInterface, reinterpret_cast<void**>(&window))) &&
                    SUCCEEDED(WindowFromAccessibleObject(window, &handle)))
                    if (Accessible client = FromWindow(handle, OBJID_CLIENT))
                        Read(std::move(client), depth + 1, tree);
                if (window)
                    window->Release();
                VariantClear(&child);
            }
    }
    if (role == ROLE_SYSTEM_PUSHBUTTON || role == ROLE_SYSTEM_GRAPHIC)
        tree.named[Text(*object, &IAccessible::get_accName)] = std::move(object);
}

// The process's windows on screen, by title.
std::vector<HWND> TopLevelWindows(DWORD process)
{
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM argument) {
        auto& search = *reinterpret_cast<Search*>(argument);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search.process && IsWindowVisible(window))
            search.found.push_back(window);
        return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    auto title = [](HWND window) {
        wchar_t text[64] = L"";
        GetWindowTextW(window, text, 64);
        return std::wstring(text);
    };
    std::sort(search.found.begin(), search.found.end(), [&](HWND a, HWND b) { return title(a) < title(b); });
    return search.found;
}

Tree ReadTree(DWORD process)
{
    Tree tree;
    for (HWND form : TopLevelWindows(process))
        if (Accessible window = FromWindow(form, OBJID_WINDOW)) {
            tree.text += Line(*window) + "\n";
            if (Accessible client = FromWindow(form, OBJID_CLIENT))
                Read(std::move(client), 1, tree);
        }
    return tree;
}

// Where the keyboard focus is: on a button of the Control Panel's, or on
// the picture once the drawing window is active.
enum class Focus { Draw, Picture };

std::string ExpectedTree(const std::string& pictureText, Focus focus = Focus::Draw)
{
    const std::string drawFocused = focus == Focus::Draw ? " focused" : "";
    const std::string pictureFocused = focus == Focus::Picture ? " focused" : "";
    return "window \"Control Panel\"\n"
           " client \"Control Panel\" focusable\n"
           "  client \"\" focusable\n"
           "   push button \"Draw\"" +
           drawFocused +
           " focusable (Press)\n"
           "   push button \"Exit\" focusable (Press)\n"
           "window \"Morvane\"\n"
           " client \"Morvane\" focusable\n"
           "  client \"\" focusable\n"
           "   client \"\" focusable\n"
           "    graphic \"Picture\"" +
           pictureFocused + " focusable description \"" + pictureText + "\"\n";
}

// What the window shows on screen, from its client area's top-left corner.
Pixels Shown(HWND window)
{
    RECT area;
    GetClientRect(window, &area);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = area.right;
    info.bmiHeader.biHeight = -area.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(copy, section);
    BitBlt(copy, 0, 0, area.right, area.bottom, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    Pixels shown{area.right, area.bottom, {}};
    const auto* words = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < std::size_t(area.right) * std::size_t(area.bottom); ++i)
        shown.rgb.push_back(words[i] & 0xFFFFFF);
    SelectObject(copy, previous);
    DeleteObject(section);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return shown;
}

// Wine lets the window manager place and frame its windows, as on a
// desktop: unmanaged, Wine keeps the focus on the window shown last.
class ManagedWindows : public testing::Environment {
public:
    void SetUp() override
    {
        wchar_t value[8] = L"";
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, Key, L"Managed", RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS)
            previous_ = value;
        Set(L"Y");
    }
    void TearDown() override
    {
        if (previous_.empty())
            RegDeleteKeyValueW(HKEY_CURRENT_USER, Key, L"Managed");
        else
            Set(previous_.c_str());
    }

private:
    static constexpr wchar_t Key[] = L"Software\\Wine\\X11 Driver";
    static void Set(const wchar_t* value)
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, Key, L"Managed", REG_SZ, value, DWORD((wcslen(value) + 1) * sizeof *value));
    }
    std::wstring previous_;
};

[[maybe_unused]] testing::Environment* const managedWindows = testing::AddGlobalTestEnvironment(new ManagedWindows);

// The mouse pressed and released on the middle of the window.
void ClickOn(HWND window)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    SetCursorPos((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    INPUT clicks[2]{};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof *clicks);
}

// A key typed on the keyboard, to whatever window has the focus.
void Type(WORD virtualKey)
{
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
        // The arrows, Home and End are the extended keys beside the keypad.
        if (virtualKey != VK_ESCAPE && virtualKey != 'M')
            key.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof *keys);
}

// A part as a client reads it: its name, and its box in the picture, from
// its place on screen less the picture's.
struct PartRead {
    long role = 0;
    std::string name;
    RECT box{};
};

PartRead ReadPart(IAccessible& part, HWND picture)
{
    PartRead read{Role(part), Text(part, &IAccessible::get_accName), {}};
    RECT bounds;
    GetWindowRect(picture, &bounds);
    long left = 0, top = 0, width = 0, height = 0;
    if (part.accLocation(&left, &top, &width, &height, Self()) == S_OK)
        read.box = {left - bounds.left, top - bounds.top, left - bounds.left + width, top - bounds.top + height};
    return read;
}

std::vector<PartRead> ReadParts(IAccessible& object, HWND picture)
{
    std::vector<PartRead> parts;
    long count = 0;
    if (object.get_accChildCount(&count) != S_OK || count <= 0)
        return parts;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    if (FAILED(AccessibleChildren(&object, 0, count, children.data(), &obtained)))
        return parts;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[std::size_t(i)];
        IAccessible* part = nullptr;
        if (child.vt == VT_DISPATCH &&
            SUCCEEDED(child.pdispVal->QueryInterface(AccessibleInterface, reinterpret_cast<void**>(&part)))) {
            parts.push_back(ReadPart(*part, picture));
            part->Release();
        } else {
            parts.push_back({});
        }
        VariantClear(&child);
    }
    return parts;
}

class MsaaClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + Utf16(MORVANE_EXE) + L"\"";
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &program_))
            << "cannot start " << MORVANE_EXE << ": error " << GetLastError();
        CloseHandle(program_.hThread);
        ASSERT_TRUE(PumpUntil([&] { return TopLevelWindows(program_.dwProcessId).size() == 2; }))
            << "the program's two windows did not come up";
    }

    void TearDown() override
    {
        if (WaitForSingleObject(program_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(program_.hProcess, 1);
        CloseHandle(program_.hProcess);
        CoUninitialize();
    }

    // Waits for the tree; the one read last goes into the failure message.
    Tree ExpectTree(const std::string& expected)
    {
        Tree tree;
        PumpUntil([&] { return (tree = ReadTree(program_.dwProcessId)).text == expected; });
        EXPECT_EQ(tree.text, expected);
        return tree;
    }

    static void Press(Tree& tree, const std::string& name)
    {
        ASSERT_TRUE(tree.named.count(name)) << "no \"" << name << "\" in the tree";
        EXPECT_EQ(tree.named[name]->accDoDefaultAction(Self()), S_OK) << name;
    }

    static HWND WindowOf(IAccessible& object)
    {
        HWND window = nullptr;
        WindowFromAccessibleObject(&object, &window);
        return window;
    }

    // The picture on screen once it shows the scene with axes axisWidth
    // pixels wide, or what differs from that.
    static std::vector<std::string> AwaitScene(HWND picture, int axisWidth)
    {
        std::vector<std::string> problems;
        PumpUntil([&] { return (problems = SceneProblems(Shown(picture), axisWidth)).empty(); });
        return problems;
    }

    std::string WaitForEnd()
    {
        if (!PumpUntil([&] { return WaitForSingleObject(program_.hProcess, 0) == WAIT_OBJECT_0; }))
            return "still running";
        DWORD code = 0;
        GetExitCodeProcess(program_.hProcess, &code);
        return "exit code " + std::to_string(code);
    }

    PROCESS_INFORMATION program_{};
};

TEST_F(MsaaClientTest, DrawPressedThroughMsaaDrawsTheSceneAndDescribesIt)
{
    Tree tree = ExpectTree(ExpectedTree(EmptyPictureText));
    ASSERT_TRUE(tree.named.count("Picture"));
    HWND picture = WindowOf(*tree.named["Picture"]);

    ASSERT_NO_FATAL_FAILURE(Press(tree, "Draw"));
    const std::vector<std::string> problems = AwaitScene(picture, 1);
    EXPECT_TRUE(problems.empty()) << "after Draw:\n" << Joined(problems);
    tree = ExpectTree(ExpectedTree(ScenePictureText));

    // The picture's object, kept past the program's end, answers an error.
    Accessible kept = std::move(tree.named["Picture"]);
    ASSERT_NO_FATAL_FAILURE(Press(tree, "Exit"));
    tree = {};
    EXPECT_EQ(WaitForEnd(), "exit code 0");
    BSTR description = nullptr;
    EXPECT_TRUE(FAILED(kept->get_accDescription(Self(), &description)));
}

TEST_F(MsaaClientTest, TheFirstDrawChangesTheDescriptionOnceAndTheSecondNot)
{
    Tree tree = ExpectTree(ExpectedTree(EmptyPictureText));
    ASSERT_TRUE(tree.named.count("Picture"));
    HWND picture = WindowOf(*tree.named["Picture"]);
    WinEvents changes(EVENT_OBJECT_DESCRIPTIONCHANGE, program_.dwProcessId);
    ASSERT_TRUE(changes.Hooked());

    ASSERT_NO_FATAL_FAILURE(Press(tree, "Draw"));
    EXPECT_TRUE(AwaitScene(picture, 1).empty());
    PumpUntil([&] { return !changes.Heard().empty(); });
    ASSERT_NO_FATAL_FAILURE(Press(tree, "Draw"));
    EXPECT_TRUE(AwaitScene(picture, 2).empty());
    // Time for an event that should not come.
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(changes.Heard(), std::vector<HWND>{picture});
}

// The drawing window activated, by the switch that Alt+Tab makes or by a
// click on the picture, has the focus on the picture, its only tab stop: a
// screen reader hears of it and reads the picture's description. The
// picture on screen shows no mark of the focus. The Control Panel activated
// again has it on Draw.
TEST_F(MsaaClientTest, TheDrawingWindowActivatedHasThePictureFocused)
{
    Tree tree = ExpectTree(ExpectedTree(EmptyPictureText));
    ASSERT_TRUE(tree.named.count("Picture"));
    HWND picture = WindowOf(*tree.named["Picture"]);
    HWND drawing = GetAncestor(picture, GA_ROOT);
    HWND panel = GetAncestor(WindowOf(*tree.named["Draw"]), GA_ROOT);
    ASSERT_NO_FATAL_FAILURE(Press(tree, "Draw"));
    ASSERT_TRUE(AwaitScene(picture, 1).empty());
    tree = ExpectTree(ExpectedTree(ScenePictureText));
    const Pixels unfocused = Shown(picture);

    const struct {
        const char* how;
        std::function<void()> activate;
    } activations[] = {{"switched to", [&] { SetForegroundWindow(drawing); }}, {"clicked", [&] { ClickOn(picture); }}};
    for (const auto& activation : activations) {
        SCOPED_TRACE(activation.how);
        WinEvents focus(EVENT_OBJECT_FOCUS, program_.dwProcessId);
        ASSERT_TRUE(focus.Hooked());
        activation.activate();
        tree = ExpectTree(ExpectedTree(ScenePictureText, Focus::Picture));
        EXPECT_TRUE(PumpUntil([&] { return !focus.Heard().empty() && focus.Heard().back() == picture; }))
            << focus.Heard().size() << " focus events, none for the picture last";
        EXPECT_EQ(FirstDifference(unfocused, Shown(picture)), "");

        SetForegroundWindow(panel);
        tree = ExpectTree(ExpectedTree(ScenePictureText));
    }
}

// After Draw the picture's children are its parts, each a graphic with a
// name and a box inside the picture. On the drawing window the keys move
// the focus from part to part: each focus event resolves to the part, which
// is focused, with the mark just around its box on screen; Escape gives the
// focus back to the picture, which shows as before, pixel for pixel.
TEST_F(MsaaClientTest, TheKeysMoveTheFocusThroughThePicturesParts)
{
    Tree tree = ExpectTree(ExpectedTree(EmptyPictureText));
    ASSERT_TRUE(tree.named.count("Picture"));
    HWND picture = WindowOf(*tree.named["Picture"]);
    EXPECT_TRUE(ReadParts(*tree.named["Picture"], picture).empty()) << "parts before the first Draw";
    ASSERT_NO_FATAL_FAILURE(Press(tree, "Draw"));
    ASSERT_TRUE(AwaitScene(picture, 1).empty());
    SetForegroundWindow(GetAncestor(picture, GA_ROOT));
    tree = ExpectTree(ExpectedTree(ScenePictureText, Focus::Picture));
    ASSERT_TRUE(tree.named.count("Picture"));
    const Pixels whole = Shown(picture);

    const std::vector<PartRead> parts = ReadParts(*tree.named["Picture"], picture);
    ASSERT_GE(parts.size(), 2u);
    for (std::size_t place = 0; place < parts.size(); ++place) {
        const PartRead& part = parts[place];
        SCOPED_TRACE(part.name);
        EXPECT_EQ(part.role, ROLE_SYSTEM_GRAPHIC);
        // Its name, then its place in words.
        const std::string placeWords = ", " + std::to_string(place + 1) + " of " + std::to_string(parts.size());
        EXPECT_TRUE(part.name.size() > placeWords.size() && part.name.ends_with(placeWords));
        EXPECT_TRUE(part.box.left >= 0 && part.box.top >= 0 && part.box.right <= whole.width &&
                    part.box.bottom <= whole.height && part.box.left < part.box.right && part.box.top < part.box.bottom)
            << "box (" << part.box.left << ", " << part.box.top << ") to (" << part.box.right << ", " << part.box.bottom
            << ") outside the picture";
    }

    const struct {
        const char* key;
        WORD virtualKey;
        const PartRead* reached;
    } rows[] = {{"Right", VK_RIGHT, &parts[0]},
                {"Down", VK_DOWN, &parts[1]},
                {"End", VK_END, &parts.back()},
                {"Escape", VK_ESCAPE, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        WinEvents focus(EVENT_OBJECT_FOCUS, program_.dwProcessId);
        ASSERT_TRUE(focus.Hooked());
        Type(row.virtualKey);
        ASSERT_TRUE(PumpUntil([&] { return !focus.Events().empty(); })) << "no focus event";
        const WinEvents::Event event = focus.Events().back();
        EXPECT_EQ(event.window, picture);
        Accessible object(WinEvents::ObjectOf(event));
        ASSERT_TRUE(object) << "child id " << event.childId << " resolves to no object of its own";
        if (!row.reached) {
            EXPECT_EQ(event.childId, CHILDID_SELF);
            EXPECT_EQ(Text(*object, &IAccessible::get_accName), "Picture");
            std::string difference;
            PumpUntil([&] { return (difference = FirstDifference(whole, Shown(picture))).empty(); });
            EXPECT_EQ(difference, "");
            continue;
        }
        const PartRead toldPart = ReadPart(*object, picture);
        EXPECT_EQ(toldPart.name, row.reached->name);
        VARIANT state{};
        EXPECT_EQ(object->get_accState(Self(), &state), S_OK);
        EXPECT_EQ(state.lVal & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
        const RECT& box = row.reached->box;
        const Pixels marked = WithMark(whole, box.left, box.top, box.right, box.bottom);
        std::string difference;
        PumpUntil([&] { return (difference = FirstDifference(marked, Shown(picture))).empty(); });
        EXPECT_EQ(difference, "") << "the mark around " << row.reached->name;
    }
}

}  // namespace

// ScenePicture's failure messages name colours as the e2e suite's client does.
std::string Hex(std::uint32_t colour)
{
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << colour;
    return out.str();
}
