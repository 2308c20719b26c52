// SPDX-License-Identifier: MIT
#pragma once
// The picture's window while its parts are explored: the keys it takes and
// the mark it draws over the current part.

#include "platform/Exploring.h"

#include <windows.h>

#include <optional>

class TImage;

// The exploring key of a virtual key pressed alone: the arrows, Home, End,
// M and Escape.
std::optional<TPartKey> PartKeyOf(WPARAM virtualKey);
// What the picture's window asks of the dialog manager for the key in
// message: the arrows, the characters and Escape come to it.
LRESULT PictureDialogCode(const MSG* message);
// Draws the mark around the current part on the window's device context;
// nothing with no part chosen.
void PaintPartMark(HDC dc, const TImage& image);
