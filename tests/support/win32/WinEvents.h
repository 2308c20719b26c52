// SPDX-License-Identifier: MIT
#pragma once
// A process's win events of one kind for client areas, through a hook out of
// its context, as a screen reader listens. One hook at a time.

#include <oleacc.h>
#include <windows.h>

#include <vector>

class WinEvents {
public:
    struct Event {
        HWND window;
        LONG childId;
    };

    WinEvents(DWORD event, DWORD process)
        : hook_(SetWinEventHook(event, event, nullptr, Heard, process, 0, WINEVENT_OUTOFCONTEXT))
    {
        events_.clear();
    }
    ~WinEvents() { UnhookWinEvent(hook_); }
    WinEvents(const WinEvents&) = delete;
    WinEvents& operator=(const WinEvents&) = delete;

    bool Hooked() const { return hook_ != nullptr; }
    // The client areas told of themselves, in order, as the thread's
    // messages are handled.
    std::vector<HWND> Heard() const
    {
        std::vector<HWND> windows;
        for (const Event& event : events_)
            if (event.childId == CHILDID_SELF)
                windows.push_back(event.window);
        return windows;
    }
    // Every event for a client area, its children's too.
    const std::vector<Event>& Events() const { return events_; }

    // The object that a screen reader reads for the event, with a reference
    // for the caller: null where the id resolves to nothing, or to no object
    // of its own.
    static IAccessible* ObjectOf(const Event& event)
    {
        IAccessible* object = nullptr;
        VARIANT child{};
        if (AccessibleObjectFromEvent(event.window, DWORD(OBJID_CLIENT), DWORD(event.childId), &object, &child) != S_OK)
            return nullptr;
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF)
            return object;
        object->Release();
        VariantClear(&child);
        return nullptr;
    }

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG objectId, LONG childId, DWORD, DWORD)
    {
        if (objectId == OBJID_CLIENT)
            events_.push_back({window, childId});
    }
    static inline std::vector<Event> events_;
    HWINEVENTHOOK hook_;
};
