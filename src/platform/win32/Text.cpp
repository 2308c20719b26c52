// SPDX-License-Identifier: MIT
#include "platform/win32/Text.h"

std::wstring Utf16(const std::string& text)
{
    // Called with no buffer, the conversion returns the number of UTF-16 units needed, and the
    // string is sized to it; the length is passed explicitly, so no terminator is counted, and an
    // empty input gives an empty string.
    std::wstring wide(std::size_t(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
    return wide;
}

std::string Utf8(const std::wstring& text)
{
    std::string narrow(
        std::size_t(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), int(narrow.size()), nullptr, nullptr);
    return narrow;
}

std::string TextOf(HWND window)
{
    // One extra unit for the terminating null that GetWindowTextW writes; resizing to the count it
    // returns then drops that null.
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return Utf8(text);
}
