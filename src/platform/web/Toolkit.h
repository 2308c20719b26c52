// SPDX-License-Identifier: MIT
#pragma once
// The page's side of the platform's types. Only the platform layer and the
// tests that drive its windows see this header: the program's modules are
// built without it.

#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <functional>
#include <vector>

// Each control and form is an element of the page, kept by the desktop
// (desktop.js) under a number.
struct ControlWidget {
    int element;
    bool takesFocus;
};

// The pixels live in the module's memory, RGBA rows with the alpha opaque;
// the page paints its canvas from them.
struct BitmapPixels {
    std::vector<Byte> rgba;
    int width = 0;
    int height = 0;
    // What the page reads of them: where the rows start, and their size.
    struct Image {
        const Byte* rgba = nullptr;
        std::int32_t width = 0;
        std::int32_t height = 0;
    } image;
};

struct Toolkit {
    static int Element(const TControl& control) { return control.widget_->element; }
    // The form's window.
    static int Window(const TForm& form);
    static const BitmapPixels& Pixels(const TBitmap& bitmap) { return *bitmap.pixels_; }
    // Paints what is waiting to be painted, now rather than on the next frame.
    static void PaintNow();
    // Called once the report of an error is up, for the tests that answer it.
    static inline std::function<void()> MessageShown;
};
