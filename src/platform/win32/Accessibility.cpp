// SPDX-License-Identifier: MIT
// The accessible objects of the forms' and controls' windows (MSAA).
#include "platform/win32/Accessibility.h"

#include "platform/Forms.h"
#include "platform/win32/Toolkit.h"

#include <oleacc.h>

#include <unordered_map>

namespace {

// What a screen reader gets for a form, a button or the picture: Windows'
// standard object for the window, with what Wine's lacks filled in (a form's
// role and its title as its name; a button's role and its action "Press";
// the picture's role and description). The window holds one reference; when
// it goes, the object lets go of the control and of the standard object,
// and answers CO_E_OBJNOTCONNECTED to the clients that still hold it.
class AccessibleWindow final : public IAccessible {
public:
    using Kind = AccessibleKind;

    // control is the picture's, whose description it gives.
    AccessibleWindow(HWND window, const TControl* control, Kind kind, IAccessible* standard)
        : window_(window), control_(control), kind_(kind), standard_(standard)
    {
    }
    AccessibleWindow(const AccessibleWindow&) = delete;
    AccessibleWindow& operator=(const AccessibleWindow&) = delete;

    void Disconnect()
    {
        control_ = nullptr;
        standard_->Release();
        standard_ = nullptr;
        // Remote clients' proxies let go of it too.
        CoDisconnectObject(this, 0);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!IsSelf(child) || !standard_)
            return Delegate([&](IAccessible& standard) { return standard.get_accRole(child, role); });
        constexpr long Roles[] = {ROLE_SYSTEM_WINDOW, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_GRAPHIC};
        role->vt = VT_I4;
        role->lVal = Roles[int(kind_)];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!IsSelf(child) || !standard_ || kind_ != Kind::Form)
            return Delegate([&](IAccessible& standard) { return standard.get_accName(child, name); });
        *name = SysAllocString(Utf16(TextOf(window_)).c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!IsSelf(child) || !standard_ || kind_ != Kind::Picture)
            return Delegate([&](IAccessible& standard) { return standard.get_accDescription(child, description); });
        *description = SysAllocString(Utf16(control_->AccessibleDescription()).c_str());
        return *description ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        if (!IsSelf(child) || !standard_ || kind_ != Kind::Button)
            return Delegate([&](IAccessible& standard) { return standard.get_accDefaultAction(child, action); });
        *action = SysAllocString(L"Press");
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    // Posted, as a click comes: the client does not wait for what it does.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (!IsSelf(child) || !standard_ || kind_ != Kind::Button)
            return Delegate([&](IAccessible& standard) { return standard.accDoDefaultAction(child); });
        return PostMessageW(window_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accParent(parent); });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accChildCount(count); });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accChild(child, dispatch); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accValue(child, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accState(child, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accHelp(child, help); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accHelpTopic(file, child, topic); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accKeyboardShortcut(child, shortcut); });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accFocus(focus); });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accSelection(selection); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override
    {
        return Delegate([&](IAccessible& standard) { return standard.accSelect(how, child); });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return Delegate([&](IAccessible& standard) { return standard.accLocation(left, top, width, height, child); });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return Delegate([&](IAccessible& standard) { return standard.accNavigate(direction, start, end); });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override
    {
        return Delegate([&](IAccessible& standard) { return standard.accHitTest(left, top, child); });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return Delegate([&](IAccessible& standard) { return standard.put_accName(child, name); });
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return Delegate([&](IAccessible& standard) { return standard.put_accValue(child, value); });
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        return Delegate([&](IAccessible& standard) { return standard.GetTypeInfoCount(count); });
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return Delegate([&](IAccessible& standard) { return standard.GetTypeInfo(index, locale, info); });
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* dispatchIds) override
    {
        return Delegate(
            [&](IAccessible& standard) { return standard.GetIDsOfNames(id, names, count, locale, dispatchIds); });
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override
    {
        return Delegate([&](IAccessible& standard) {
            return standard.Invoke(member, id, locale, flags, parameters, result, exception, argumentError);
        });
    }

private:
    ~AccessibleWindow()
    {
        if (standard_)
            standard_->Release();
    }

    static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

    template <class Call>
    HRESULT Delegate(Call call)
    {
        return standard_ ? call(*standard_) : CO_E_OBJNOTCONNECTED;
    }

    ULONG references_ = 1;
    HWND window_;
    const TControl* control_;
    Kind kind_;
    IAccessible* standard_;
};

// The objects of the forms' and controls' windows, made when a screen reader
// first asks.
std::unordered_map<HWND, AccessibleWindow*> accessibleWindows;

}  // namespace

bool AsksFor(LONG objectId, LPARAM asked) { return DWORD(asked) == DWORD(objectId); }

// A form's object is its window's (OBJID_WINDOW), a control's its client
// area's (OBJID_CLIENT).
LRESULT AnswerAccessibility(HWND window, WPARAM flags, AccessibleWindow::Kind kind, const TControl* control)
{
    AccessibleWindow*& object = accessibleWindows[window];
    if (!object) {
        IAccessible* standard = nullptr;
        const LONG objectId = kind == AccessibleWindow::Kind::Form ? OBJID_WINDOW : OBJID_CLIENT;
        const HRESULT made = CreateStdAccessibleObject(window, objectId, __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&standard));
        if (FAILED(made)) {
            accessibleWindows.erase(window);
            return made;
        }
        object = new AccessibleWindow(window, control, kind, standard);
    }
    return LresultFromObject(__uuidof(IAccessible), flags, object);
}

void ForgetAccessibility(HWND window)
{
    const auto found = accessibleWindows.find(window);
    if (found == accessibleWindows.end())
        return;
    found->second->Disconnect();
    found->second->Release();
    accessibleWindows.erase(found);
}

// Screen readers hear of the description that the control has now, if it
// is not the one they heard of last.
void AnnounceDescription(const TControl& control)
{
    ControlWidget& widget = Toolkit::Widget(control);
    widget.descriptionPending = false;
    if (control.AccessibleDescription() == widget.announcedDescription)
        return;
    widget.announcedDescription = control.AccessibleDescription();
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, widget.window, OBJID_CLIENT, CHILDID_SELF);
}

namespace {

template <class Function>
Function Find(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

uia::Notifications& uia::SystemNotifications()
{
    static Notifications functions = [] {
        // From System32 only: a DLL of that name beside the program is not taken.
        HMODULE library = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library)
            return Notifications{nullptr, nullptr};
        return Notifications{Find<HostProviderFromHwnd>(library, "UiaHostProviderFromHwnd"),
                             Find<RaiseNotificationEvent>(library, "UiaRaiseNotificationEvent")};
    }();
    return functions;
}

// A status message, spoken once whatever has the focus. Where the system has
// no UI Automation notifications, a screen reader hears of the new picture
// from MSAA's description change only, which it speaks for the focus.
void TControl::Announce(const std::string& text)
{
    const uia::Notifications& uia = uia::SystemNotifications();
    if (!uia.hostProviderFromHwnd || !uia.raiseNotificationEvent)
        return;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(uia.hostProviderFromHwnd(widget_->window, &provider)) || !provider)
        return;
    BSTR message = SysAllocString(Utf16(text).c_str());
    BSTR activity = SysAllocString(L"Morvane.Announcement");
    if (message && activity)
        uia.raiseNotificationEvent(provider, uia::NotificationKind_ActionCompleted,
                                   uia::NotificationProcessing_MostRecent, message, activity);
    SysFreeString(message);
    SysFreeString(activity);
    provider->Release();
}
