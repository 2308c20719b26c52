// SPDX-License-Identifier: MIT
// Forms and controls as Win32 windows: a top-level window a form
// (FormWindow.cpp), whose controls sit in a child window that scrolls
// (Scrolling.cpp), BUTTON controls, and child windows of our own for the
// panel and the image. Screen readers reach them through Windows'
// accessibility (MSAA, Accessibility.cpp).
#include "platform/Forms.h"
#include "platform/win32/FormWindow.h"

#include "platform/win32/Accessibility.h"
#include "platform/win32/Exploring.h"
#include "platform/win32/Toolkit.h"

#include <unordered_set>

namespace {

WNDPROC buttonProcedure = nullptr;
// Images invalidated and not yet painted: invalidating costs Wine a round
// trip to its server, and every canvas call changes the picture.
std::unordered_set<HWND> imagesToPaint;
// Posted to a control whose description changed: Draw describes the picture
// a step at a time, and screen readers hear of the whole once.
constexpr UINT DescriptionChanged = WM_APP;
// Posted to the picture when it gets the focus with a part chosen: screen
// readers hear of the part after the system's focus event for the picture.
constexpr UINT PartFocused = WM_APP + 1;

}  // namespace

// Clicks of the buttons inside come here, as BN_CLICKED.
LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam)
            if (TButton* button = UserData<TButton>(reinterpret_cast<HWND>(lParam))) {
                button->Click();
                return 0;
            }
        break;
    case WM_ERASEBKGND:
        FillBackground(window, reinterpret_cast<HDC>(wParam));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ImageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        imagesToPaint.erase(window);
        ForgetAccessibility(window);
        break;
    case WM_GETOBJECT:
        if (const TImage* image = UserData<TImage>(window); image && AsksFor(OBJID_CLIENT, lParam))
            return AnswerAccessibility(window, wParam, AccessibleKind::Picture, image);
        break;
    case DescriptionChanged:
        if (const TImage* image = UserData<TImage>(window))
            AnnounceDescription(*image);
        return 0;
    case WM_GETDLGCODE:
        return PictureDialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        if (TImage* image = UserData<TImage>(window))
            if (const std::optional<TPartKey> key = PartKeyOf(wParam); key && image->ExploreKey(*key))
                return 0;
        break;
    case WM_SETFOCUS:
        if (const TImage* image = UserData<TImage>(window); image && !image->CurrentPart().empty())
            PostMessageW(window, PartFocused, 0, 0);
        break;
    case PartFocused:
        if (const TImage* image = UserData<TImage>(window); image && GetFocus() == window)
            TellPartFocus(window, *image);
        return 0;
    case WM_PAINT: {
        imagesToPaint.erase(window);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, FormOf(window).Background());
        TImage* image = UserData<TImage>(window);
        if (image && image->Picture.HasBitmap()) {
            const TBitmap& bitmap = image->Picture.Bitmap();
            if (bitmap.Width() > 0 && bitmap.Height() > 0)
                BitBlt(dc, 0, 0, bitmap.Width(), bitmap.Height(), Toolkit::Pixels(bitmap).dc, 0, 0, SRCCOPY);
        }
        if (image)
            PaintPartMark(dc, *image);
        EndPaint(window, &paint);
        return 0;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

namespace {

// Enter clicks the focused button, as Space does: the dialog manager would
// send it to the form as IDOK, so the button asks for the key itself.
LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE && wParam == VK_RETURN)
        return CallWindowProcW(buttonProcedure, window, message, wParam, lParam) | DLGC_WANTMESSAGE;
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        UserData<TButton>(window)->Click();
        return 0;
    }
    if (message == WM_GETOBJECT && AsksFor(OBJID_CLIENT, lParam))
        return AnswerAccessibility(window, wParam, AccessibleKind::Button);
    if (message == WM_NCDESTROY)
        ForgetAccessibility(window);
    return CallWindowProcW(buttonProcedure, window, message, wParam, lParam);
}

std::unique_ptr<ControlWidget> MakeControl(const wchar_t* windowClass, DWORD style, DWORD extendedStyle,
                                           const TForm& form, const TPanel* parent)
{
    FormWindow& formWindow = Toolkit::Form(form);
    HWND parentWindow = parent ? Toolkit::Window(*parent) : formWindow.Client();
    return std::make_unique<ControlWidget>(
        ControlWidget{CreateChild(windowClass, style, extendedStyle, parentWindow), formWindow});
}

}  // namespace

HWND Toolkit::Window(const TForm& form) { return form.window_->Frame(); }

FormWindow& Toolkit::Form(const TForm& form) { return *form.window_; }

TControl::TControl(std::unique_ptr<ControlWidget> widget) : widget_(std::move(widget)) {}

// The window went with its form's.
TControl::~TControl() = default;

namespace {

RECT BoundsInParent(HWND window)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

}  // namespace

int TControl::Left() const { return BoundsInParent(widget_->window).left; }
int TControl::Top() const { return BoundsInParent(widget_->window).top; }
int TControl::Width() const
{
    const RECT bounds = BoundsInParent(widget_->window);
    return bounds.right - bounds.left;
}
int TControl::Height() const
{
    const RECT bounds = BoundsInParent(widget_->window);
    return bounds.bottom - bounds.top;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    SetWindowPos(widget_->window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    widget_->form.FitClient();
}

// Windows' accessibility (MSAA) names a window by its text, which for a
// button is its caption; the panel and the image show none, so their name
// becomes their text. The picture's object gives its description.
void TControl::PublishAccessibleText()
{
    HWND window = widget_->window;
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (procedure != ButtonProcedure && TextOf(window) != accessibleName_)
        SetWindowTextW(window, Utf16(accessibleName_).c_str());
    if (procedure == ImageProcedure && accessibleDescription_ != widget_->announcedDescription &&
        !widget_->descriptionPending)
        widget_->descriptionPending = PostMessageW(window, DescriptionChanged, 0, 0);
}

bool TControl::TakesFocus() const { return GetWindowLongW(widget_->window, GWL_STYLE) & WS_TABSTOP; }

TButton::TButton(TForm& form, TPanel* parent)
    : TControl(MakeControl(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, form, parent))
{
    HWND button = Toolkit::Window(*this);
    SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    buttonProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProcedure)));
    SendMessageW(button, WM_SETFONT, WPARAM(Toolkit::Form(form).Font()), FALSE);
}

std::string TButton::Caption() const { return TextOf(Toolkit::Window(*this)); }

void TButton::SetCaption(const std::string& caption) { SetWindowTextW(Toolkit::Window(*this), Utf16(caption).c_str()); }

TPanel::TPanel(TForm& form, TPanel* parent)
    : TControl(MakeControl(ContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, form, parent))
{
}

// The picture is a tab stop, so that the focus is on it when its form is
// activated and a screen reader reads it; it shows no mark of the focus.
TImage::TImage(TForm& form, TPanel* parent) : TControl(MakeControl(ImageClass, WS_TABSTOP, 0, form, parent))
{
    SetWindowLongPtrW(Toolkit::Window(*this), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Picture.OnChange = [this] { PictureChanged(); };
}

void TImage::ShowPicture()
{
    HWND window = Toolkit::Window(*this);
    if (imagesToPaint.insert(window).second)
        InvalidateRect(window, nullptr, FALSE);
}

// On Windows the frame's size is known at once.
TForm::TForm() : window_(std::make_unique<FormWindow>(*this)) { FrameKnown(); }

// The window and its controls' windows go before the controls that refer to them.
TForm::~TForm() { window_.reset(); }

namespace {

RECT WindowBounds(HWND window)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    return bounds;
}

}  // namespace

int TForm::Left() const { return WindowBounds(window_->Frame()).left; }
int TForm::Top() const { return WindowBounds(window_->Frame()).top; }
int TForm::Width() const { return WindowBounds(window_->Frame()).right - Left(); }
int TForm::Height() const { return WindowBounds(window_->Frame()).bottom - Top(); }

TPoint TForm::FrameExtent() const
{
    const SIZE frame = FrameSize();
    return {frame.cx, frame.cy};
}

void TForm::PlaceFrame(int left, int top, int width, int height)
{
    SetWindowPos(window_->Frame(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string TForm::Caption() const { return TextOf(window_->Frame()); }

void TForm::SetCaption(const std::string& caption)
{
    if (Caption() != caption)
        SetWindowTextW(window_->Frame(), Utf16(caption).c_str());
}

bool TForm::Shown() const { return IsWindowVisible(window_->Frame()); }

void TForm::Hide() { ShowWindow(window_->Frame(), SW_HIDE); }

void TForm::SetColor(TColor color) { window_->SetColor(color); }

void TForm::SetFont(const std::string& name, int characterHeight) { window_->SetFont(name, characterHeight); }

// Tab goes through the controls in the windows' order.
void TForm::ApplyTabOrder()
{
    const std::vector<const TControl*> sorted = TabOrderControls();
    HWND previous = HWND_TOP;
    for (const TControl* control : sorted) {
        SetWindowPos(Toolkit::Window(*control), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = Toolkit::Window(*control);
    }
    if (!sorted.empty())
        window_->focus = Toolkit::Window(*sorted.front());
}

// Showing a form makes it the active window.
void TForm::Show()
{
    ShowWindow(window_->Frame(), SW_SHOW);
    SetForegroundWindow(window_->Frame());
}
