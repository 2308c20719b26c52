// SPDX-License-Identifier: MIT
#pragma once
// The page's side of the platform's types. Only the platform layer and the
// tests that drive its windows see this header: the program's modules are
// built without it.

#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <functional>

// Each control and form is an element of the page, kept by the desktop
// (desktop.js) under a number.
struct ControlWidget {
    int element;
    bool takesFocus;
};

// The pixels live in a CanvasKit surface, kept by the page under a number;
// none while the bitmap is empty.
struct BitmapPixels {
    int surface = 0;

    BitmapPixels() = default;
    BitmapPixels(const BitmapPixels&) = delete;
    BitmapPixels& operator=(const BitmapPixels&) = delete;
    ~BitmapPixels();
};

struct Toolkit {
    static int Element(const TControl& control) { return control.widget_->element; }
    // The form's window.
    static int Window(const TForm& form);
    static int Surface(const TBitmap& bitmap) { return bitmap.pixels_->surface; }
    // Paints what is waiting to be painted, now rather than on the next frame.
    static void PaintNow();
    // Called once the report of an error is up, for the tests that answer it.
    static inline std::function<void()> MessageShown;
};
