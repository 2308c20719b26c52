// SPDX-License-Identifier: MIT
#pragma once
// What screen readers get for the forms' and controls' windows through
// Windows' accessibility (MSAA): their objects, made when a client first
// asks, and the events that tell of a change.

#include <windows.h>

class TControl;

enum class AccessibleKind { Form, Button, Picture };

// Whether a WM_GETOBJECT's lParam asks for the object objectId.
bool AsksFor(LONG objectId, LPARAM asked);
// The answer to WM_GETOBJECT; control is the picture's.
LRESULT AnswerAccessibility(HWND window, WPARAM flags, AccessibleKind kind, const TControl* control = nullptr);
// At WM_NCDESTROY: the window's object lets go and answers errors from then on.
void ForgetAccessibility(HWND window);
void AnnounceDescription(const TControl& control);
