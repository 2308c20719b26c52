// SPDX-License-Identifier: MIT
// The accessible objects of the forms' and controls' windows (MSAA), and of
// the picture's parts.
#include "platform/win32/Accessibility.h"

#include "platform/Forms.h"
#include "platform/win32/Toolkit.h"

#include <oleacc.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

// IUnknown for an object whose one interface is IAccessible.
class CountedAccessible : public IAccessible {
public:
    CountedAccessible(const CountedAccessible&) = delete;
    CountedAccessible& operator=(const CountedAccessible&) = delete;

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

protected:
    CountedAccessible() = default;
    virtual ~CountedAccessible() = default;

private:
    ULONG references_ = 1;
};

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The parts in the order of their ids, from 1: breadth first, so that the
// top-level parts' ids are their places among them, as get_accChild counts
// a container's children, and the deeper parts' ids come after theirs.
std::vector<TPartPath> PathsInIdOrder(const TPictureParts& parts)
{
    std::vector<TPartPath> paths;
    for (std::size_t place = 0; place < parts.size(); ++place)
        paths.push_back({place});
    for (std::size_t next = 0; next < paths.size(); ++next) {
        const TPartPath parent = paths[next];
        for (std::size_t place = 0; place < PartAt(parts, parent)->Children.size(); ++place) {
            TPartPath child = parent;
            child.push_back(place);
            paths.push_back(std::move(child));
        }
    }
    return paths;
}

// The path of a part's id; empty for an id that names no part.
TPartPath PathOfId(const TPictureParts& parts, long id)
{
    const std::vector<TPartPath> paths = PathsInIdOrder(parts);
    return id >= 1 && std::size_t(id) <= paths.size() ? paths[std::size_t(id) - 1] : TPartPath{};
}

long IdOfPath(const TPictureParts& parts, const TPartPath& path)
{
    const std::vector<TPartPath> paths = PathsInIdOrder(parts);
    return long(std::find(paths.begin(), paths.end(), path) - paths.begin()) + 1;
}

// Where MSAA's logical directions lead, as the keys do: the start itself
// where nothing is there.
TPartPath Navigated(const TPictureParts& parts, const TPartPath& start, long direction)
{
    switch (direction) {
    case NAVDIR_NEXT:
        return PartAfterKey(parts, start, TPartKey::Next);
    case NAVDIR_PREVIOUS:
        return PartAfterKey(parts, start, TPartKey::Previous);
    case NAVDIR_FIRSTCHILD:
        return PartAfterKey(parts, start, TPartKey::Child);
    case NAVDIR_LASTCHILD:
        if (const TPartPath first = PartAfterKey(parts, start, TPartKey::Child); first != start)
            return PartAfterKey(parts, first, TPartKey::Last);
        return start;
    }
    return start;
}

bool IsLogical(long direction)
{
    return direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS || direction == NAVDIR_FIRSTCHILD ||
           direction == NAVDIR_LASTCHILD;
}

HRESULT Text(const std::string& text, BSTR* result)
{
    *result = SysAllocString(Utf16(text).c_str());
    return *result ? S_OK : E_OUTOFMEMORY;
}

class AccessiblePart;

// What a screen reader gets for a form, a button or the picture: Windows'
// standard object for the window, with what Wine's lacks filled in (a form's
// role and its title as its name; a button's role and its action "Press";
// the picture's role and description), and the picture's parts as its
// children. The window holds one reference; when it goes, the object lets go
// of the control, of the parts' objects and of the standard object, and
// answers CO_E_OBJNOTCONNECTED to the clients that still hold it.
class AccessibleWindow final : public CountedAccessible {
public:
    using Kind = AccessibleKind;

    // picture is the picture's control, whose description and parts it gives.
    AccessibleWindow(HWND window, const TImage* picture, Kind kind, IAccessible* standard)
        : window_(window), picture_(picture), kind_(kind), standard_(standard)
    {
    }

    void Disconnect()
    {
        ForgetParts();
        picture_ = nullptr;
        standard_->Release();
        standard_ = nullptr;
        // Remote clients' proxies let go of it too.
        CoDisconnectObject(this, 0);
    }

    // The parts' objects let go of their parts: the picture has new ones.
    void ForgetParts();
    // The object of the part at path, the picture's own for the empty path,
    // with a reference for the caller.
    IDispatch* Object(const TPartPath& path);
    // The picture, while the object is connected.
    const TImage* Picture() const { return picture_; }
    HWND Window() const { return window_; }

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
        return Text(TextOf(window_), name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!IsSelf(child) || !standard_ || kind_ != Kind::Picture)
            return Delegate([&](IAccessible& standard) { return standard.get_accDescription(child, description); });
        return Text(picture_->AccessibleDescription(), description);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        if (!IsSelf(child) || !standard_ || kind_ != Kind::Button)
            return Delegate([&](IAccessible& standard) { return standard.get_accDefaultAction(child, action); });
        return Text("Press", action);
    }
    // Posted, as a click comes: the client does not wait for what it does.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (!IsSelf(child) || !standard_ || kind_ != Kind::Button)
            return Delegate([&](IAccessible& standard) { return standard.accDoDefaultAction(child); });
        return PostMessageW(window_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }

    // The picture's children are its top-level parts; every part's id
    // reaches its object, as a focus event's id must.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!picture_)
            return Delegate([&](IAccessible& standard) { return standard.get_accChildCount(count); });
        *count = long(picture_->Parts().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override
    {
        if (!picture_ || child.vt != VT_I4 || child.lVal <= 0)
            return Delegate([&](IAccessible& standard) { return standard.get_accChild(child, dispatch); });
        const TPartPath path = PathOfId(picture_->Parts(), child.lVal);
        *dispatch = path.empty() ? nullptr : Object(path);
        return *dispatch ? S_OK : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        if (!picture_ || start.vt != VT_I4 || !IsLogical(direction))
            return Delegate([&](IAccessible& standard) { return standard.accNavigate(direction, start, end); });
        const TPartPath from = IsSelf(start) ? TPartPath{} : PathOfId(picture_->Parts(), start.lVal);
        if (from.empty() && !IsSelf(start))
            return E_INVALIDARG;
        // The picture's siblings are the standard object's to find.
        if (from.empty() && (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS))
            return standard_->accNavigate(direction, start, end);
        return Reached(from, Navigated(picture_->Parts(), from, direction), end);
    }
    // The current part has the focus while the picture has it.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!picture_ || picture_->CurrentPart().empty() || GetFocus() != window_)
            return Delegate([&](IAccessible& standard) { return standard.get_accFocus(focus); });
        focus->vt = VT_DISPATCH;
        focus->pdispVal = Object(picture_->CurrentPart());
        return S_OK;
    }

    // The end of a navigation from the part at from: nothing where it
    // stayed, else the object reached.
    HRESULT Reached(const TPartPath& from, const TPartPath& to, VARIANT* end)
    {
        if (to == from) {
            end->vt = VT_EMPTY;
            return S_FALSE;
        }
        end->vt = VT_DISPATCH;
        end->pdispVal = Object(to);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return Delegate([&](IAccessible& standard) { return standard.get_accParent(parent); });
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
    ~AccessibleWindow() override
    {
        if (standard_)
            standard_->Release();
    }

    template <class Call>
    HRESULT Delegate(Call call)
    {
        return standard_ ? call(*standard_) : CO_E_OBJNOTCONNECTED;
    }

    HWND window_;
    const TImage* picture_;
    Kind kind_;
    IAccessible* standard_;
    // The parts' objects made so far, by path.
    std::map<TPartPath, AccessiblePart*> parts_;
};

// A part of the picture: a graphic named by its name and place, described
// by its facts, with its box on screen, and its own parts as children. It
// answers CO_E_OBJNOTCONNECTED once the picture has new parts or is gone.
class AccessiblePart final : public CountedAccessible {
public:
    AccessiblePart(AccessibleWindow& picture, TPartPath path) : picture_(&picture), path_(std::move(path)) {}

    void Disconnect()
    {
        picture_ = nullptr;
        CoDisconnectObject(this, 0);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return Answer(child, [&](const TPicturePart&) {
            return Text(PartAccessibleName(picture_->Picture()->Parts(), path_), name);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return Answer(child, [&](const TPicturePart& part) { return Text(part.Facts, description); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return Answer(child, [&](const TPicturePart&) {
            role->vt = VT_I4;
            role->lVal = ROLE_SYSTEM_GRAPHIC;
            return S_OK;
        });
    }
    // Focusable; focused while it is the current part and the picture has
    // the focus; expanded while the current part is inside it.
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return Answer(child, [&](const TPicturePart& part) {
            const TPartPath& current = picture_->Picture()->CurrentPart();
            const bool inside = current.size() > path_.size() &&
                                std::equal(path_.begin(), path_.end(), current.begin());
            long bits = STATE_SYSTEM_FOCUSABLE;
            if (current == path_ && GetFocus() == picture_->Window())
                bits |= STATE_SYSTEM_FOCUSED;
            if (!part.Children.empty())
                bits |= inside ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
            state->vt = VT_I4;
            state->lVal = bits;
            return S_OK;
        });
    }
    // The box in the picture, moved by the picture's place on screen.
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return Answer(child, [&](const TPicturePart& part) {
            POINT origin{0, 0};
            if (!ClientToScreen(picture_->Window(), &origin))
                return E_FAIL;
            *left = origin.x + part.Box.Left;
            *top = origin.y + part.Box.Top;
            *width = part.Box.Right - part.Box.Left;
            *height = part.Box.Bottom - part.Box.Top;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return Answer(Self(), [&](const TPicturePart&) {
            *parent = picture_->Object(TPartPath(path_.begin(), path_.end() - 1));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return Answer(Self(), [&](const TPicturePart& part) {
            *count = long(part.Children.size());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override
    {
        return Answer(Self(), [&](const TPicturePart& part) {
            *dispatch = nullptr;
            if (child.vt != VT_I4 || child.lVal < 1 || std::size_t(child.lVal) > part.Children.size())
                return E_INVALIDARG;
            TPartPath path = path_;
            path.push_back(std::size_t(child.lVal) - 1);
            *dispatch = picture_->Object(path);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return Answer(start, [&](const TPicturePart&) {
            if (!IsLogical(direction))
                return DISP_E_MEMBERNOTFOUND;
            return picture_->Reached(path_, Navigated(picture_->Picture()->Parts(), path_, direction), end);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return Answer(Self(), [&](const TPicturePart&) {
            const TPartPath& current = picture_->Picture()->CurrentPart();
            focus->vt = VT_EMPTY;
            if (current != path_ || GetFocus() != picture_->Window())
                return S_FALSE;
            focus->vt = VT_I4;
            focus->lVal = CHILDID_SELF;
            return S_OK;
        });
    }

    // What a part has not.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return None(child, value); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return None(child, help); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return None(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override { return None(child, action); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long*) override { return None(child, file); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        selection->vt = VT_EMPTY;
        return picture_ ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return Unsupported(); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return Unsupported(); }
    HRESULT STDMETHODCALLTYPE accHitTest(long, long, VARIANT* child) override
    {
        child->vt = VT_EMPTY;
        return Unsupported();
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return Unsupported(); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return Unsupported(); }

    // Clients call IAccessible's methods directly, not through IDispatch.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

private:
    static VARIANT Self()
    {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        return self;
    }

    // The answer about the part itself, while it is connected and the
    // picture still has it.
    template <class Call>
    HRESULT Answer(const VARIANT& child, Call call)
    {
        if (!picture_)
            return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child))
            return E_INVALIDARG;
        const TPicturePart* part = PartAt(picture_->Picture()->Parts(), path_);
        return part ? call(*part) : E_FAIL;
    }
    HRESULT None(const VARIANT& child, BSTR* text)
    {
        *text = nullptr;
        return Answer(child, [](const TPicturePart&) { return DISP_E_MEMBERNOTFOUND; });
    }
    HRESULT Unsupported() const { return picture_ ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED; }

    AccessibleWindow* picture_;
    const TPartPath path_;
};

void AccessibleWindow::ForgetParts()
{
    for (const auto& [path, part] : parts_) {
        part->Disconnect();
        part->Release();
    }
    parts_.clear();
}

IDispatch* AccessibleWindow::Object(const TPartPath& path)
{
    if (path.empty()) {
        AddRef();
        return this;
    }
    AccessiblePart*& part = parts_[path];
    if (!part)
        part = new AccessiblePart(*this, path);
    part->AddRef();
    return part;
}

// The objects of the forms' and controls' windows, made when a screen reader
// first asks.
std::unordered_map<HWND, AccessibleWindow*> accessibleWindows;

}  // namespace

bool AsksFor(LONG objectId, LPARAM asked) { return DWORD(asked) == DWORD(objectId); }

// A form's object is its window's (OBJID_WINDOW), a control's its client
// area's (OBJID_CLIENT).
LRESULT AnswerAccessibility(HWND window, WPARAM flags, AccessibleWindow::Kind kind, const TImage* picture)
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
        object = new AccessibleWindow(window, picture, kind, standard);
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

// Clients that read the tree again find the new parts; those that hold an
// old part's object get errors from it.
void PartsReplaced(HWND picture)
{
    if (const auto found = accessibleWindows.find(picture); found != accessibleWindows.end())
        found->second->ForgetParts();
    NotifyWinEvent(EVENT_OBJECT_REORDER, picture, OBJID_CLIENT, CHILDID_SELF);
}

void TellPartFocus(HWND picture, const TImage& image)
{
    const TPartPath& current = image.CurrentPart();
    const long id = current.empty() ? CHILDID_SELF : IdOfPath(image.Parts(), current);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, picture, OBJID_CLIENT, id);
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
