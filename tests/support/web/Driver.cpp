// SPDX-License-Identifier: MIT
// The driver in a page: input as the DOM events a user's mouse and keys
// make, dispatched to the page's own elements; what is shown read back from
// the window's client area as the page lays it out.
#include "Driver.h"

#include "platform/Application.h"
#include "platform/web/Toolkit.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace driver {

namespace {

// The driver's JavaScript is driver-page.js, which the suite's page hands
// the module as Module.driver.
// clang-format off
EM_JS(void, morvane_driver_click, (int element), { Module.driver.click(Module.desktop, element); });
EM_JS(void, morvane_driver_key, (int element, const char* key, const char* code), {
    Module.driver.pressKey(Module.desktop, element, UTF8ToString(key), UTF8ToString(code));
});
EM_JS(int, morvane_driver_is_active, (int form), { return Module.driver.isActive(Module.desktop, form) ? 1 : 0; });
EM_JS(int, morvane_driver_has_focus, (int element), { return Module.driver.hasFocus(Module.desktop, element) ? 1 : 0; });
EM_JS(int, morvane_driver_visible_windows, (), { return Module.driver.visibleWindows(); });
EM_JS(int, morvane_driver_on_screen, (int form), { return Module.driver.isOnScreen(Module.desktop, form) ? 1 : 0; });
EM_JS(void, morvane_driver_close, (int form), { Module.driver.closeWindow(Module.desktop, form); });
EM_JS(int, morvane_driver_has_icon, (int form), { return Module.driver.hasIcon(Module.desktop, form) ? 1 : 0; });
EM_JS(void, morvane_driver_shown, (int form, int width, int height, unsigned* rgb), {
    Module.driver.readShown(Module.desktop, form, width, height, HEAPU32.subarray(rgb >> 2, (rgb >> 2) + width * height));
});
EM_JS(int, morvane_driver_scroll_bar, (int form, int vertical), {
    return Module.driver.hasScrollBar(Module.desktop, form, vertical) ? 1 : 0;
});
EM_JS(int, morvane_driver_message_length, (), { return lengthBytesUTF8(Module.driver.messageText()); });
EM_JS(void, morvane_driver_message_text, (char* buffer, int size), {
    stringToUTF8(Module.driver.messageText(), buffer, size);
});
EM_JS(void, morvane_driver_answer_message, (), { Module.driver.answerMessage(); });
// clang-format on

struct KeyNames {
    const char* key;
    const char* code;
};

KeyNames NamesOf(Key key)
{
    switch (key) {
    case Key::Tab:
        return {"Tab", "Tab"};
    case Key::Return:
        return {"Enter", "Enter"};
    case Key::Enter:
        return {"Enter", "NumpadEnter"};
    case Key::Space:
        return {" ", "Space"};
    case Key::Escape:
        return {"Escape", "Escape"};
    }
    return {"", ""};
}

void PressKeyIn(int element, Key key)
{
    const KeyNames names = NamesOf(key);
    morvane_driver_key(element, names.key, names.code);
    ProcessEvents();
}

}  // namespace

void ProcessEvents() { Toolkit::PaintNow(); }

void Click(const TButton& button)
{
    morvane_driver_click(Toolkit::Element(button));
    ProcessEvents();
}

void PressKey(const TControl& control, Key key) { PressKeyIn(Toolkit::Element(control), key); }

void PressKey(Key key) { PressKeyIn(0, key); }

// The page activates a window at once: there is nothing to wait for.
bool WaitUntilActive(const TForm& form) { return morvane_driver_is_active(Toolkit::Window(form)) != 0; }

bool HasFocus(const TControl& control) { return morvane_driver_has_focus(Toolkit::Element(control)) != 0; }

int VisibleWindowCount() { return morvane_driver_visible_windows(); }

bool IsOnScreen(const TForm& form) { return morvane_driver_on_screen(Toolkit::Window(form)) != 0; }

void CloseWindow(const TForm& form) { morvane_driver_close(Toolkit::Window(form)); }

bool HasIcon(const TForm& form) { return morvane_driver_has_icon(Toolkit::Window(form)) != 0; }

Pixels Shown(const TForm& form, int width, int height)
{
    ProcessEvents();
    Pixels shown{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height))};
    morvane_driver_shown(Toolkit::Window(form), width, height, shown.rgb.data());
    return shown;
}

ScrollBars ScrollBarsShown(const TForm& form)
{
    return {morvane_driver_scroll_bar(Toolkit::Window(form), 0) != 0,
            morvane_driver_scroll_bar(Toolkit::Window(form), 1) != 0};
}

// Red, green and blue of 8 bits each where the buffer holds a byte of each
// and one of alpha for every pixel.
int ColourBits(const TBitmap& bitmap)
{
    const BitmapPixels& pixels = Toolkit::Pixels(bitmap);
    return pixels.rgba.size() == 4 * std::size_t(pixels.width) * std::size_t(pixels.height) ? 24 : 0;
}

// The page's canvas shows the pixels as they are only where all are opaque.
bool HasAlpha(const TBitmap& bitmap)
{
    const std::vector<Byte>& rgba = Toolkit::Pixels(bitmap).rgba;
    for (std::size_t alpha = 3; alpha < rgba.size(); alpha += 4)
        if (rgba[alpha] != 255)
            return true;
    return false;
}

// In a page the loop is the browser's, which returns to no caller: the
// tests that run it are the end-to-end suite's.
bool RunUntilTheLoopEnds(std::initializer_list<std::function<void()>>)
{
    ADD_FAILURE() << "in a page the message loop is the browser's, and the end-to-end suite runs it";
    return false;
}

// The page's report is up as soon as the error is: it is answered then,
// from inside the report, as a user would while it waits.
struct MessageBoxAnswer::Poll {};

MessageBoxAnswer::MessageBoxAnswer(std::chrono::milliseconds)
{
    Toolkit::MessageShown = [this] {
        std::vector<char> text(std::size_t(morvane_driver_message_length()) + 1);
        morvane_driver_message_text(text.data(), int(text.size()));
        Found(std::string(text.data(), text.size() - 1));
        morvane_driver_answer_message();
    };
}

MessageBoxAnswer::~MessageBoxAnswer() { Toolkit::MessageShown = nullptr; }

}  // namespace driver
