// SPDX-License-Identifier: MIT
// Forms and controls as Win32 windows: a top-level window a form, whose
// controls sit in a child window that scrolls, BUTTON controls, and child
// windows of our own for the panel and the image. Screen readers reach them
// through Windows' accessibility (MSAA, Accessibility.cpp).
#include "platform/Forms.h"

#include "platform/win32/Accessibility.h"
#include "platform/win32/Exploring.h"
#include "platform/win32/Toolkit.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

std::string TextOf(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return Utf8(text);
}

namespace {

// A sizeable frame with system menu, minimise and maximise boxes.
constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr wchar_t FormClass[] = L"MorvaneForm";
// The client area of a form, and a panel: windows that hold controls.
constexpr wchar_t ContainerClass[] = L"MorvaneContainer";
constexpr wchar_t ImageClass[] = L"MorvaneImage";
constexpr int ScrollLine = 16;

ATOM formAtom = 0;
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

LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ImageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

template <class T>
T* UserData(HWND window)
{
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND CreateChild(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, HWND parent)
{
    HWND window = CreateWindowExW(extendedStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        throw std::runtime_error("Cannot create a window");
    return window;
}

}  // namespace

// The top-level window of a form: its controls in a client window that is as
// large as they reach, moved by the scroll bars when the frame is smaller.
class FormWindow {
public:
    explicit FormWindow(TForm& form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Frame() const { return frame_; }
    HWND Client() const { return client_; }
    HBRUSH Background() const { return background_; }
    HFONT Font() const { return font_; }
    void SetColor(TColor color);
    void SetFont(const std::string& name, int characterHeight);
    // The client window to the extent of its controls, and the scroll bars to that.
    void FitClient();

    // The control that gets the focus when the form is activated.
    HWND focus = nullptr;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateScrollBars();
    void Scroll(int bar, WORD request);
    void PlaceClient();

    TForm& form_;
    HWND frame_ = nullptr;
    HWND client_ = nullptr;
    HBRUSH background_ = nullptr;
    HFONT font_ = nullptr;
    SIZE extent_{};
    bool updatingScrollBars_ = false;
};

namespace {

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
    if (atom)
        *atom = registered;
}

void RegisterClasses()
{
    AddWindowClass(FormClass, FormWindow::Procedure, LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), &formAtom);
    AddWindowClass(ContainerClass, ContainerProcedure, nullptr);
    AddWindowClass(ImageClass, ImageProcedure, nullptr);
}

FormWindow& FormOf(HWND window) { return *UserData<FormWindow>(GetAncestor(window, GA_ROOT)); }

void FillBackground(HWND window, HDC dc)
{
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, FormOf(window).Background());
}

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

SCROLLINFO ScrollInfo(UINT mask)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

// What the frame adds to a client area of nothing.
SIZE FrameSize()
{
    RECT frame{};
    AdjustWindowRectEx(&frame, FormStyle, FALSE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

// Until the design gives another, the form's colour is the buttons' face.
FormWindow::FormWindow(TForm& form) : form_(form), background_(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)))
{
    [[maybe_unused]] static const bool registered = (RegisterClasses(), true);
    frame_ = CreateWindowExW(0, FormClass, L"", FormStyle, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                             this);
    if (!frame_)
        throw std::runtime_error("Cannot create a window");
    client_ = CreateChild(ContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, frame_);
}

FormWindow::~FormWindow()
{
    DestroyWindow(frame_);
    DeleteObject(background_);
    if (font_)
        DeleteObject(font_);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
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
        if (focus)
            SetFocus(focus);
        return 0;
    case WM_GETOBJECT:
        if (AsksFor(OBJID_WINDOW, lParam))
            return AnswerAccessibility(frame_, wParam, AccessibleKind::Form);
        break;
    case WM_NCDESTROY:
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
    InvalidateRect(frame_, nullptr, TRUE);
}

void FormWindow::SetFont(const std::string& name, int characterHeight)
{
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
    if (font_)
        DeleteObject(font_);
    font_ = font;
}

void FormWindow::FitClient()
{
    SIZE extent{};
    for (HWND child = GetWindow(client_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT bounds;
        GetWindowRect(child, &bounds);
        MapWindowPoints(HWND_DESKTOP, client_, reinterpret_cast<POINT*>(&bounds), 2);
        extent.cx = std::max(extent.cx, bounds.right);
        extent.cy = std::max(extent.cy, bounds.bottom);
    }
    extent_ = extent;
    UpdateScrollBars();
}

// Windows shows a scroll bar while its page is smaller than its range. The
// room is measured as if no bar were shown, or a bar once shown would never go.
void FormWindow::UpdateScrollBars()
{
    if (updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    RECT area;
    GetClientRect(frame_, &area);
    const LONG style = GetWindowLongW(frame_, GWL_STYLE);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int width = area.right + (style & WS_VSCROLL ? barWidth : 0);
    const int height = area.bottom + (style & WS_HSCROLL ? barHeight : 0);
    // Showing one bar narrows the room for the other: a second pass settles both.
    bool horizontal = false, vertical = false;
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = extent_.cx > width - (vertical ? barWidth : 0);
        vertical = extent_.cy > height - (horizontal ? barHeight : 0);
    }
    SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_PAGE);
    info.nMax = extent_.cx - 1;
    info.nPage = UINT(std::max(0, width - (vertical ? barWidth : 0)));
    SetScrollInfo(frame_, SB_HORZ, &info, TRUE);
    info.nMax = extent_.cy - 1;
    info.nPage = UINT(std::max(0, height - (horizontal ? barHeight : 0)));
    SetScrollInfo(frame_, SB_VERT, &info, TRUE);
    updatingScrollBars_ = false;
    PlaceClient();
}

void FormWindow::Scroll(int bar, WORD request)
{
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(frame_, bar, &info);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= ScrollLine;
        break;
    case SB_LINEDOWN:
        position += ScrollLine;
        break;
    case SB_PAGEUP:
        position -= int(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += int(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(frame_, bar, &info, TRUE);
    PlaceClient();
}

void FormWindow::PlaceClient()
{
    SCROLLINFO horizontal = ScrollInfo(SIF_POS), vertical = ScrollInfo(SIF_POS);
    GetScrollInfo(frame_, SB_HORZ, &horizontal);
    GetScrollInfo(frame_, SB_VERT, &vertical);
    SetWindowPos(client_, nullptr, -horizontal.nPos, -vertical.nPos, extent_.cx, extent_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND Toolkit::Window(const TForm& form) { return form.window_->Frame(); }

FormWindow& Toolkit::Form(const TForm& form) { return *form.window_; }

bool Toolkit::IsForm(HWND window) { return formAtom && GetClassWord(window, GCW_ATOM) == formAtom; }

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

// The client area with its scroll bars, as the frame leaves it.
int TForm::ClientWidth() const { return Width() - FrameSize().cx; }
int TForm::ClientHeight() const { return Height() - FrameSize().cy; }

void TForm::Place()
{
    const SIZE frame = sizeIsOuter_ ? SIZE{0, 0} : FrameSize();
    SetWindowPos(window_->Frame(), nullptr, frameLeft_, frameTop_, width_ + frame.cx, height_ + frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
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
