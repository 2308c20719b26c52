// SPDX-License-Identifier: MIT
// The window classes, and a form's top-level window: its messages, colour
// and font.
#include "platform/win32/FormWindow.h"

#include "platform/win32/Accessibility.h"

#include <stdexcept>

namespace {

// Registers the form, container and image window classes on the first FormWindow built, and keeps
// the form class's atom so that IsForm can tell a form's frame by its class. The constructor
// creates the frame with itself as creation data; Procedure stores that pointer in the frame's
// user data at WM_NCCREATE and hands every later message to Handle. The FormWindow owns the
// background brush and the font, which SetColor and SetFont replace and the destructor deletes.
// FormOf finds the FormWindow from any window inside a form through its root's user data.
ATOM formAtom = 0;

void AddWindowClass(const wchar_t* name, WNDPROC procedure, HICON icon, ATOM* atom = nullptr)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    const ATOM registered = RegisterClassExW(&windowClass);
    // Only the form class keeps its atom; a failed registration leaves 0, and IsForm is then false
    // for every window.
    if (atom)
        *atom = registered;
}

void RegisterClasses()
{
    AddWindowClass(FormClass, FormWindow::Procedure, LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), &formAtom);
    AddWindowClass(ContainerClass, ContainerProcedure, nullptr);
    AddWindowClass(ImageClass, ImageProcedure, nullptr);
}

}  // namespace

HWND CreateChild(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, HWND parent)
{
    // Created with no size; SetBounds places it later.
    HWND window = CreateWindowExW(extendedStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        throw std::runtime_error("Cannot create a window");
    return window;
}

// Any control's root is its form's frame, whose user data Procedure set at WM_NCCREATE.
FormWindow& FormOf(HWND window) { return *UserData<FormWindow>(GetAncestor(window, GA_ROOT)); }

void FillBackground(HWND window, HDC dc)
{
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, FormOf(window).Background());
}

// What the frame adds to a client area of nothing.
SIZE FrameSize()
{
    RECT frame{};
    AdjustWindowRectEx(&frame, FormStyle, FALSE, 0);
    // The empty rectangle grows by the frame on each side, e.g. to (-8,-31,8,8), giving 16 by 39.
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Until the design gives another, the form's colour is the buttons' face.
FormWindow::FormWindow(TForm& form) : form_(form), background_(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)))
{
    // A static local, so the classes are registered once, by the first form built.
    [[maybe_unused]] static const bool registered = (RegisterClasses(), true);
    frame_ = CreateWindowExW(0, FormClass, L"", FormStyle, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                             this);
    if (!frame_)
        throw std::runtime_error("Cannot create a window");
    // WS_EX_CONTROLPARENT lets the dialog manager's Tab reach the controls inside the container.
    client_ = CreateChild(ContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, frame_);
}

FormWindow::~FormWindow()
{
    // Destroying the frame also destroys the client and every control window under it.
    DestroyWindow(frame_);
    DeleteObject(background_);
    if (font_)
        DeleteObject(font_);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent before WM_NCCREATE find no user data and go to DefWindowProcW; frame_ is set
    // here because CreateWindowExW has not returned yet.
    if (message == WM_NCCREATE) {
        auto* created = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->frame_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    if (FormWindow* formWindow = UserData<FormWindow>(window))
        return formWindow->Handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        form_.Close();
        return 0;
    case WM_ERASEBKGND:
        // Returning 1 tells Windows the background is already erased.
        FillBackground(frame_, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_SIZE:
        UpdateScrollBars();
        return 0;
    // Wine's least width for a frame at 192 pixels per inch is more than the
    // designs ask for: the least is the frame alone.
    case WM_GETMINMAXINFO: {
        const SIZE frame = FrameSize();
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {frame.cx, frame.cy};
        return 0;
    }
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    // The focus goes back to the control that had it when the form was left.
    case WM_ACTIVATE:
        // Returning 0 after restoring the focus keeps DefWindowProcW from moving it elsewhere.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focused = GetFocus();
            if (focused && IsChild(frame_, focused))
                focus = focused;
        } else if (focus) {
            SetFocus(focus);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // The frame passes the focus it gets on to the remembered control.
        if (focus)
            SetFocus(focus);
        return 0;
    case WM_GETOBJECT:
        if (AsksFor(OBJID_WINDOW, lParam))
            return AnswerAccessibility(frame_, wParam, AccessibleKind::Form);
        break;
    case WM_NCDESTROY:
        // Breaks rather than returns, so DefWindowProcW still gets WM_NCDESTROY.
        ForgetAccessibility(frame_);
        break;
    }
    return DefWindowProcW(frame_, message, wParam, lParam);
}

void FormWindow::SetColor(TColor color)
{
    // A colour value and a COLORREF put red, green and blue in the same bytes.
    DeleteObject(background_);
    background_ = CreateSolidBrush(color);
    // Erasing again makes WM_ERASEBKGND fill the frame with the new brush.
    InvalidateRect(frame_, nullptr, TRUE);
}

void FormWindow::SetFont(const std::string& name, int characterHeight)
{
    // A negative height asks for the characters' height rather than the cell's.
    HFONT font = CreateFontW(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             Utf16(name).c_str());
    EnumChildWindows(
        frame_,
        [](HWND child, LPARAM newFont) {
        SendMessageW(child, WM_SETFONT, WPARAM(newFont), TRUE);
        return TRUE;
        },
        LPARAM(font));
    // The old font is deleted only once every descendant has been switched away from it.
    if (font_)
        DeleteObject(font_);
    font_ = font;
}

// GetClassWord gives the class's atom, which matches formAtom only for a form's frame.
bool Toolkit::IsForm(HWND window) { return formAtom && GetClassWord(window, GCW_ATOM) == formAtom; }
