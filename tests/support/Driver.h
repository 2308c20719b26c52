// SPDX-License-Identifier: MIT
#pragma once
// What the in-process tests do to the windows as a user would, and what
// they read back from the screen, on any backend: one implementation a
// backend, in tests/support/<backend>/Driver.cpp.

#include "Pixels.h"
#include "platform/Forms.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace driver {

// Lets the toolkit handle what is queued: paints, moves, focus.
void ProcessEvents();

// The mouse pressed and released on the middle of the button.
void Click(const TButton& button);

enum class Key { Tab, Return, Enter, Space, Escape };
// A key pressed and released in the control.
void PressKey(const TControl& control, Key key);
// A key pressed and released in whatever has the keyboard focus.
void PressKey(Key key);

// Waits a few seconds at most for the form's window to become the active one.
bool WaitUntilActive(const TForm& form);
bool HasFocus(const TControl& control);

// The top-level windows on screen, message boxes included.
int VisibleWindowCount();
bool IsOnScreen(const TForm& form);
// As the close box of the window's title bar does.
void CloseWindow(const TForm& form);
// Whether the window shows an icon of the program's.
bool HasIcon(const TForm& form);

// What the window's client area shows, from its top-left corner.
Pixels Shown(const TForm& form, int width, int height);
struct ScrollBars {
    bool horizontal = false;
    bool vertical = false;
};
ScrollBars ScrollBarsShown(const TForm& form);

// The bits of colour that the bitmap stores a pixel, alpha not counted,
// and whether it has an alpha channel.
int ColourBits(const TBitmap& bitmap);
bool HasAlpha(const TBitmap& bitmap);

// Runs the message loop with the steps queued, 50 ms apart; false if the
// loop had not ended 10 s later and was stopped.
bool RunUntilTheLoopEnds(std::initializer_list<std::function<void()>> steps);

// Answers the next message box while a test's code waits in it, polling
// for it from the loop that the box itself runs. A box that has not come by
// the deadline is reported as missing; one that comes later is still
// answered, so that a slow machine gets a failure, not a hang.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    ~MessageBoxAnswer();
    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

    // Runs while the box is up, just before it is answered.
    std::function<void()> WhileShown;

    bool Answered() const { return answered_; }
    std::string Text() const { return text_; }

private:
    struct Poll;
    // What the poll calls once it has found the box and read its text.
    void Found(std::string text);

    bool answered_ = false;
    std::string text_;
    std::unique_ptr<Poll> poll_;
};

}  // namespace driver
