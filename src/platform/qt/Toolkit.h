// SPDX-License-Identifier: MIT
#pragma once
// The Qt side of the platform's types. Only the platform layer and the
// tests that drive its widgets see this header: the program's modules are
// built without Qt's headers, so including it there fails.

#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <QColor>
#include <QImage>
#include <QWidget>

struct ControlWidget {
    QWidget* widget;
};

struct BitmapPixels {
    QImage image;
};

QColor ToQColor(TColor color);

struct Toolkit {
    static QWidget* Widget(const TControl& control) { return control.widget_->widget; }
    // The form's top-level window, and the client area that holds its controls.
    static QWidget* Window(const TForm& form);
    static QWidget* ClientArea(const TForm& form);
    static const QImage& Image(const TBitmap& bitmap) { return bitmap.pixels_->image; }
    static QImage& Image(TBitmap& bitmap) { return bitmap.pixels_->image; }
};
