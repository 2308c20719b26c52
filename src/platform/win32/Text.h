// SPDX-License-Identifier: MIT
#pragma once
// Text between the layer's UTF-8 and the W API's UTF-16, and a window's
// text, for the forms, the accessible objects and the tests alike.

#include <windows.h>

#include <string>

std::wstring Utf16(const std::string& text);
std::string Utf8(const std::wstring& text);
// A window's text, as its caption or accessible name.
std::string TextOf(HWND window);
