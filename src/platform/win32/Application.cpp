// SPDX-License-Identifier: MIT
// The application object on Win32: a GetMessage loop that WM_QUIT ends,
// MessageBoxW for the report of an error, ExitProcess at the end.
#include "platform/Application.h"

#include "platform/win32/Toolkit.h"

void Toolkit::Dispatch(MSG& message)
{
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && IsForm(root) && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Toolkit::ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Not ours to take: the loop that waits for it gets it again.
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

// Windows, not the program, would otherwise scale the windows on a screen of
// more than 96 pixels per inch: they are placed and sized in screen pixels.
// Screen readers get the controls' accessible objects through COM, in the
// thread of the windows.
void TApplication::Initialize()
{
    SetProcessDPIAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void TApplication::DispatchMessages()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Toolkit::Dispatch(message);
}

// Outside the loop there is nothing to end; a WM_QUIT left waiting would end
// the next loop at once.
void TApplication::Terminate()
{
    if (running_)
        PostQuitMessage(0);
}

void TApplication::HandleException(const std::exception& error)
{
    MessageBoxW(GetActiveWindow(), Utf16(error.what()).c_str(), L"morvane", MB_OK | MB_ICONERROR);
}

void TApplication::EndProcess(int exitCode) { ExitProcess(UINT(exitCode)); }
