// SPDX-License-Identifier: MIT
#pragma once
// The Win32 side of the platform's types. Only the platform layer and the
// tests that drive its windows see this header: the program's modules are
// built without it.

#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <cstdint>
#include <string>

class FormWindow;

struct ControlWidget {
    HWND window;
    // The form's window, whose scrolling follows the controls' extent.
    FormWindow& form;
    // The description that screen readers were last told of, and whether a
    // newer one waits to be told.
    std::string announcedDescription = {};
    bool descriptionPending = false;
};

// A 24-bit top-down DIB section in a memory DC of its own, in which the
// canvas draws with GDI. The pen is kept while its colour and width stay.
struct BitmapPixels {
    HDC dc = nullptr;
    HBITMAP section = nullptr;
    HGDIOBJ originalBitmap = nullptr;
    std::uint8_t* bits = nullptr;
    int stride = 0;
    HPEN pen = nullptr;
    TPen penMade{};

    BitmapPixels() = default;
    BitmapPixels(const BitmapPixels&) = delete;
    BitmapPixels& operator=(const BitmapPixels&) = delete;
    ~BitmapPixels();
};

// Top-down, row 0 first, of RGB colour in bitsPerPixel.
BITMAPINFO DibFormat(int width, int height, WORD bitsPerPixel);

struct Toolkit {
    static HWND Window(const TControl& control) { return control.widget_->window; }
    static ControlWidget& Widget(const TControl& control) { return *control.widget_; }
    // The form's top-level window.
    static HWND Window(const TForm& form);
    static FormWindow& Form(const TForm& form);
    static bool IsForm(HWND window);
    static const BitmapPixels& Pixels(const TBitmap& bitmap) { return *bitmap.pixels_; }
    // One message as the message loop handles it: keys through the dialog
    // manager of its form (Tab, Space), then translated and dispatched.
    static void Dispatch(MSG& message);
    // Handles the messages that are waiting, paints included, and returns.
    static void ProcessMessages();
};
