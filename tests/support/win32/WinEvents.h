// SPDX-License-Identifier: MIT
#pragma once
// A process's win events of one kind for client areas, through a hook out of
// its context, as a screen reader listens. One hook at a time.

#include <windows.h>

#include <vector>

class WinEvents {
public:
    WinEvents(DWORD event, DWORD process)
        : hook_(SetWinEventHook(event, event, nullptr, Heard, process, 0, WINEVENT_OUTOFCONTEXT))
    {
        heard_.clear();
    }
    ~WinEvents() { UnhookWinEvent(hook_); }
    WinEvents(const WinEvents&) = delete;
    WinEvents& operator=(const WinEvents&) = delete;

    bool Hooked() const { return hook_ != nullptr; }
    // The client areas told of, in order, as the thread's messages are handled.
    const std::vector<HWND>& Heard() const { return heard_; }

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG objectId, LONG childId, DWORD, DWORD)
    {
        if (objectId == OBJID_CLIENT && childId == CHILDID_SELF)
            heard_.push_back(window);
    }
    static inline std::vector<HWND> heard_;
    HWINEVENTHOOK hook_;
};
