// SPDX-License-Identifier: MIT
#pragma once
// What screen readers get for the forms' and controls' windows through
// Windows' accessibility (MSAA): their objects, made when a client first
// asks, the picture's parts as its children, and the events that tell of a
// change.

#include <windows.h>

// Not uiautomation.h: its uiautomationcoreapi.h in mingw-w64 10.0 names a
// parameter "new" and does not compile as C++.
#include <uiautomationcore.h>

class TControl;
class TImage;

enum class AccessibleKind { Form, Button, Picture };

// Whether a WM_GETOBJECT's lParam asks for the object objectId.
bool AsksFor(LONG objectId, LPARAM asked);
// The answer to WM_GETOBJECT; picture is the picture's control.
LRESULT AnswerAccessibility(HWND window, WPARAM flags, AccessibleKind kind, const TImage* picture = nullptr);
// At WM_NCDESTROY: the window's object lets go and answers errors from then on.
void ForgetAccessibility(HWND window);
void AnnounceDescription(const TControl& control);

// The picture's parts are its object's children, each with an id of its
// own, from 1, which the picture's get_accChild resolves to the part's
// object while the parts stay. New parts: the objects of the old ones
// answer errors from then on.
void PartsReplaced(HWND picture);
// Screen readers hear that the focus is on the current part, or on the
// picture itself when none is chosen.
void TellPartFocus(HWND picture, const TImage& image);

// UI Automation's notification event, which NVDA and Narrator speak wherever
// the focus is (Windows 10 1709 and later). Debian 12's mingw-w64 headers
// (10.0) declare neither the function nor its enumerations: the values are
// Windows' uiautomationcore.h's.
namespace uia {
enum NotificationKind { NotificationKind_ActionCompleted = 2 };
enum NotificationProcessing { NotificationProcessing_MostRecent = 3 };
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND window, IRawElementProviderSimple** provider);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple* provider, NotificationKind kind,
                                                NotificationProcessing processing, BSTR text, BSTR activityId);

// Looked up in the system's uiautomationcore.dll at the first announcement,
// so that the program starts where it lacks them; a function the system
// lacks is null. The tests put their own in.
struct Notifications {
    HostProviderFromHwnd hostProviderFromHwnd;
    RaiseNotificationEvent raiseNotificationEvent;
};
Notifications& SystemNotifications();
}  // namespace uia
