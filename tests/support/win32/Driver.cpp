// SPDX-License-Identifier: MIT
// The driver on Win32: input as the messages a user's keys and mouse make,
// through the application's own handling of messages; what is shown read
// back from the windows' device contexts.
#include "Driver.h"
#include "LoopTimers.h"

#include "platform/win32/Toolkit.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace driver {

namespace {

WPARAM VirtualKey(Key key)
{
    switch (key) {
    case Key::Tab:
        return VK_TAB;
    case Key::Return:
    case Key::Enter:
        return VK_RETURN;
    case Key::Space:
        return VK_SPACE;
    case Key::Escape:
        return VK_ESCAPE;
    }
    return 0;
}

// Posted, so that they pass the dialog manager as typed keys do.
void PressKeyIn(HWND window, Key key)
{
    const WPARAM virtualKey = VirtualKey(key);
    LPARAM keyData = 1 | LPARAM(MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC)) << 16;
    if (key == Key::Enter)
        keyData |= LPARAM(1) << 24;  // the keypad's Enter is an extended key
    PostMessageW(window, WM_KEYDOWN, virtualKey, keyData);
    PostMessageW(window, WM_KEYUP, virtualKey, keyData | LPARAM(3) << 30);
    ProcessEvents();
}

template <class Visit>
void ForEachWindowOfThisThread(Visit visit)
{
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM argument) {
        (*reinterpret_cast<Visit*>(argument))(window);
        return TRUE;
        },
        reinterpret_cast<LPARAM>(&visit));
}

HWND VisibleMessageBox()
{
    HWND found = nullptr;
    ForEachWindowOfThisThread([&found](HWND window) {
        wchar_t name[16];
        if (IsWindowVisible(window) && GetClassNameW(window, name, 16) && std::wstring(name) == L"#32770")
            found = window;
    });
    return found;
}

}  // namespace

void ProcessEvents() { Toolkit::ProcessMessages(); }

// Sent, so that the click is handled when this returns, as with a real button.
void Click(const TButton& button)
{
    HWND window = Toolkit::Window(button);
    RECT area;
    GetClientRect(window, &area);
    const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(window, WM_LBUTTONUP, 0, middle);
}

void PressKey(const TControl& control, Key key) { PressKeyIn(Toolkit::Window(control), key); }

void PressKey(Key key) { PressKeyIn(GetFocus(), key); }

bool WaitUntilActive(const TForm& form)
{
    const ULONGLONG deadline = GetTickCount64() + 5000;
    for (;;) {
        ProcessEvents();
        if (GetActiveWindow() == Toolkit::Window(form))
            return true;
        if (GetTickCount64() > deadline)
            return false;
        Sleep(10);
    }
}

bool HasFocus(const TControl& control) { return GetFocus() == Toolkit::Window(control); }

int VisibleWindowCount()
{
    int count = 0;
    ForEachWindowOfThisThread([&count](HWND window) { count += IsWindowVisible(window) ? 1 : 0; });
    return count;
}

bool IsOnScreen(const TForm& form) { return IsWindowVisible(Toolkit::Window(form)); }

void CloseWindow(const TForm& form) { SendMessageW(Toolkit::Window(form), WM_SYSCOMMAND, SC_CLOSE, 0); }

bool HasIcon(const TForm& form) { return GetClassLongPtrW(Toolkit::Window(form), GCLP_HICON) != 0; }

// The client area's device context without the children clipped away, so
// that what they show is read too.
Pixels Shown(const TForm& form, int width, int height)
{
    HWND window = Toolkit::Window(form);
    HDC source = GetDCEx(window, nullptr, DCX_CACHE);
    HDC copy = CreateCompatibleDC(source);
    const BITMAPINFO info = DibFormat(width, height, 32);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(copy, section);
    BitBlt(copy, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    Pixels shown{width, height, {}};
    const auto* words = static_cast<const std::uint32_t*>(bits);
    shown.rgb.assign(words, words + std::size_t(width) * std::size_t(height));
    for (std::uint32_t& colour : shown.rgb)
        colour &= 0xFFFFFF;
    SelectObject(copy, previous);
    DeleteObject(section);
    DeleteDC(copy);
    ReleaseDC(window, source);
    return shown;
}

ScrollBars ScrollBarsShown(const TForm& form)
{
    const LONG style = GetWindowLongW(Toolkit::Window(form), GWL_STYLE);
    return {(style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0};
}

namespace {

DIBSECTION SectionOf(const TBitmap& bitmap)
{
    DIBSECTION section{};
    GetObjectW(Toolkit::Pixels(bitmap).section, sizeof section, &section);
    return section;
}

}  // namespace

int ColourBits(const TBitmap& bitmap) { return SectionOf(bitmap).dsBm.bmBitsPixel; }

// A DIB section keeps an alpha channel only in 32 bits a pixel.
bool HasAlpha(const TBitmap& bitmap) { return SectionOf(bitmap).dsBm.bmBitsPixel == 32; }

namespace {

// The functions of the timers set by every LoopTimers alive: thread timers
// tell their number alone.
std::map<UINT_PTR, std::function<void()>> loopTimers;

void CALLBACK LoopTimerFired(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    auto found = loopTimers.find(timer);
    if (found == loopTimers.end())
        return;
    const std::function<void()> fired = std::move(found->second);
    loopTimers.erase(found);
    fired();
}

}  // namespace

struct LoopTimers::Timers {
    std::vector<UINT_PTR> set;
};

LoopTimers::LoopTimers() : timers_(std::make_unique<Timers>()) {}

LoopTimers::~LoopTimers()
{
    for (UINT_PTR timer : timers_->set) {
        KillTimer(nullptr, timer);
        loopTimers.erase(timer);
    }
}

void LoopTimers::After(std::chrono::milliseconds delay, std::function<void()> fired)
{
    const UINT_PTR timer = SetTimer(nullptr, 0, UINT(delay.count()), LoopTimerFired);
    timers_->set.push_back(timer);
    loopTimers[timer] = std::move(fired);
}

void EndTheLoop() { PostQuitMessage(0); }

struct MessageBoxAnswer::Poll {
    MessageBoxAnswer& answer;
    std::chrono::milliseconds deadline;
    ULONGLONG started = GetTickCount64();
    UINT_PTR timer = 0;
    bool late = false;

    static inline std::map<UINT_PTR, Poll*> polls;

    // From the message box's own loop: its text is read, then it is answered.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD)
    {
        auto found = polls.find(timer);
        if (found == polls.end())
            return;
        Poll& poll = *found->second;
        if (HWND box = VisibleMessageBox()) {
            wchar_t text[1024] = L"";
            // The message box's text is its static control 0xFFFF.
            GetDlgItemTextW(box, 0xFFFF, text, 1024);
            poll.Stop();
            poll.answer.Found(Utf8(text));
            SendMessageW(box, WM_COMMAND, IDOK, 0);
        } else if (!poll.late && GetTickCount64() - poll.started > ULONGLONG(poll.deadline.count())) {
            poll.late = true;
            ADD_FAILURE() << "no message box within " << poll.deadline.count() << " ms";
        }
    }

    void Stop()
    {
        if (!timer)
            return;
        KillTimer(nullptr, timer);
        polls.erase(timer);
        timer = 0;
    }
};

MessageBoxAnswer::MessageBoxAnswer(std::chrono::milliseconds deadline)
    : poll_(std::make_unique<Poll>(Poll{*this, deadline}))
{
    poll_->timer = SetTimer(nullptr, 0, 10, Poll::Tick);
    Poll::polls[poll_->timer] = poll_.get();
}

MessageBoxAnswer::~MessageBoxAnswer() { poll_->Stop(); }

}  // namespace driver
