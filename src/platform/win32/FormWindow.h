// SPDX-License-Identifier: MIT
#pragma once
// The Win32 windows behind the forms: the window classes, and the top-level
// window of a form, which scrolls its controls. For the backend's own files
// alone: FormWindow.cpp (the classes and the frame's messages), Scrolling.cpp
// and Forms.cpp (the controls and the forms).

#include "platform/win32/Toolkit.h"

// A sizeable frame with system menu, minimise and maximise boxes.
inline constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
inline constexpr wchar_t FormClass[] = L"MorvaneForm";
// The client area of a form, and a panel: windows that hold controls.
inline constexpr wchar_t ContainerClass[] = L"MorvaneContainer";
inline constexpr wchar_t ImageClass[] = L"MorvaneImage";
// The window procedures of the controls' own classes, in Forms.cpp.
LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ImageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

template <class T>
T* UserData(HWND window)
{
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A child window of windowClass, shown.
HWND CreateChild(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, HWND parent);

// The top-level window of a form: its controls in a client window that is as
// large as they reach, moved by the scroll bars when the frame is smaller.
class FormWindow {
public:
    explicit FormWindow(TForm& form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Frame() const { return frame_; }
    HWND Client() const { return client_; }
    HBRUSH Background() const { return background_; }
    HFONT Font() const { return font_; }
    void SetColor(TColor color);
    void SetFont(const std::string& name, int characterHeight);
    // The client window to the extent of its controls, and the scroll bars to that.
    void FitClient();

    // The control that gets the focus when the form is activated.
    HWND focus = nullptr;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateScrollBars();
    void Scroll(int bar, WORD request);
    void PlaceClient();

    TForm& form_;
    HWND frame_ = nullptr;
    HWND client_ = nullptr;
    HBRUSH background_ = nullptr;
    HFONT font_ = nullptr;
    SIZE extent_{};
    bool updatingScrollBars_ = false;
};

FormWindow& FormOf(HWND window);
// Fills the window's client area with its form's colour.
void FillBackground(HWND window, HDC dc);
// What the frame adds to a client area of nothing.
SIZE FrameSize();
