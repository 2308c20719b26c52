// SPDX-License-Identifier: MIT
// What Windows' accessibility (MSAA, and UI Automation's notifications)
// announces for the picture, and the picture's focus.
#include "platform/win32/Accessibility.h"
#include "RunningProgram.h"
#include "Scene.h"
#include "platform/win32/Toolkit.h"
#include "win32/WinEvents.h"

#include <oleacc.h>

#include <vector>

namespace {

using Accessibility = RunningProgram;

// IID_IAccessible written out from the header: with the import library's,
// Wine answers E_NOINTERFACE, and initguid.h cannot come before oleacc.h,
// which Accessibility.h brings in.
const IID& AccessibleInterface = __uuidof(IAccessible);

VARIANT Self()
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

IAccessible* ObjectOf(HWND window)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), AccessibleInterface,
                                          reinterpret_cast<void**>(&accessible))))
        return nullptr;
    return accessible;
}

std::string AccessibleName(HWND window)
{
    IAccessible* accessible = ObjectOf(window);
    if (!accessible)
        return "(no accessible object)";
    BSTR name = nullptr;
    std::string result = "(no name)";
    if (accessible->get_accName(Self(), &name) == S_OK && name) {
        result = Utf8(name);
        SysFreeString(name);
    }
    accessible->Release();
    return result;
}

TEST_F(Accessibility, ThePictureAndTheButtonsAreNamed)
{
    // A screen reader's client speaks COM.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_EQ(AccessibleName(Toolkit::Window(*Draw2D->Image1)), "Picture");
    EXPECT_EQ(AccessibleName(Toolkit::Window(*Control_Panel->Button1)), "Draw");
    EXPECT_EQ(AccessibleName(Toolkit::Window(*Control_Panel->Button2)), "Exit");
    CoUninitialize();
}

// A client may keep the object after the window has gone: it then answers
// an error, and the client's Release is the last.
TEST_F(Accessibility, ThePicturesObjectKeptPastItsWindowAnswersAnErrorAndIsFreed)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    IAccessible* picture = ObjectOf(Toolkit::Window(*Draw2D->Image1));
    ASSERT_TRUE(picture);
    Application.Shutdown();
    BSTR description = nullptr;
    EXPECT_EQ(picture->get_accDescription(Self(), &description), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(picture->Release(), 0u);
    CoUninitialize();
}

// Screen readers hear of a description once the step that changed it is
// done, and only if it is not the one they heard of last.
TEST_F(Accessibility, ADescriptionChangeIsToldOnceAStep)
{
    static int heard = 0;
    heard = 0;
    driver::ProcessEvents();
    HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND window, LONG objectId, LONG childId, DWORD, DWORD) {
        heard += window == Toolkit::Window(*Draw2D->Image1) && objectId == OBJID_CLIENT && childId == CHILDID_SELF;
        },
        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_TRUE(hook);
    const std::string before = Draw2D->Image1->AccessibleDescription();
    struct Step {
        std::vector<std::string> descriptions;
        int told;
    };
    const Step steps[] = {{{before}, 0}, {{"A red line.", before}, 0}, {{"A red line.", "A teal line."}, 1}};
    for (const Step& step : steps) {
        heard = 0;
        for (const std::string& description : step.descriptions)
            Draw2D->Image1->SetAccessibleDescription(description);
        driver::ProcessEvents();
        EXPECT_EQ(heard, step.told) << "after setting " << step.descriptions.size() << " ending with \""
                                    << step.descriptions.back() << "\"";
    }
    UnhookWinEvent(hook);
}

long StateOf(HWND window)
{
    IAccessible* accessible = ObjectOf(window);
    if (!accessible)
        return -1;
    VARIANT state{};
    const HRESULT read = accessible->get_accState(Self(), &state);
    accessible->Release();
    return read == S_OK && state.vt == VT_I4 ? state.lVal : -1;
}

// As Alt+Tab's switch does.
bool Activate(const TForm& form)
{
    SetForegroundWindow(Toolkit::Window(form));
    return driver::WaitUntilActive(form);
}

// Activating the drawing window, as Alt+Tab or a click does, puts the focus
// on the picture, its only tab stop, and a screen reader hears of it; the
// picture shows no mark of the focus.
TEST_F(Accessibility, TheDrawingWindowActivatedHasThePictureFocused)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    Click(Control_Panel->Button1);
    driver::ProcessEvents();
    HWND picture = Toolkit::Window(*Draw2D->Image1);
    const Pixels unfocused = driver::Shown(*Draw2D, Draw2D->ClientWidth(), Draw2D->ClientHeight());
    EXPECT_EQ(StateOf(picture) & STATE_SYSTEM_FOCUSED, 0);
    WinEvents focus(EVENT_OBJECT_FOCUS, GetCurrentProcessId());
    ASSERT_TRUE(focus.Hooked());

    ASSERT_TRUE(Activate(*Draw2D));
    EXPECT_TRUE(driver::HasFocus(*Draw2D->Image1));
    EXPECT_EQ(StateOf(picture) & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    driver::ProcessEvents();
    EXPECT_EQ(focus.Heard(), std::vector<HWND>{picture});
    EXPECT_EQ(FirstDifference(unfocused, driver::Shown(*Draw2D, Draw2D->ClientWidth(), Draw2D->ClientHeight())), "");
    // The only tab stop keeps the focus.
    driver::PressKey(driver::Key::Tab);
    EXPECT_TRUE(driver::HasFocus(*Draw2D->Image1));

    ASSERT_TRUE(Activate(*Control_Panel));
    EXPECT_TRUE(driver::HasFocus(*Control_Panel->Button1));
    CoUninitialize();
}

// UI Automation's functions as the backend finds them, recorded: the host
// provider is the system's, the notification a record of its arguments.
class Announcements : public RunningProgram {
protected:
    struct Notification {
        HWND window;
        uia::NotificationKind kind;
        uia::NotificationProcessing processing;
        std::string text;
        std::string activity;
    };

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        system_ = uia::SystemNotifications();
        ASSERT_TRUE(system_.hostProviderFromHwnd) << "uiautomationcore.dll has no UiaHostProviderFromHwnd";
        hostProvider = system_.hostProviderFromHwnd;
        providers.clear();
        notifications.clear();
        // Recorded from before the windows are built.
        uia::SystemNotifications() = {HostProvider, Raise};
        RunningProgram::SetUp();
    }
    void TearDown() override
    {
        uia::SystemNotifications() = system_;
        RunningProgram::TearDown();
        CoUninitialize();
    }

    static HRESULT WINAPI HostProvider(HWND window, IRawElementProviderSimple** provider)
    {
        const HRESULT made = hostProvider(window, provider);
        // The test's own reference, to see the backend let go of its one.
        if (SUCCEEDED(made) && *provider) {
            (*provider)->AddRef();
            providers.push_back({*provider, window});
        }
        return made;
    }
    static HRESULT WINAPI Raise(IRawElementProviderSimple* provider, uia::NotificationKind kind,
                                uia::NotificationProcessing processing, BSTR text, BSTR activity)
    {
        HWND window = nullptr;
        for (const auto& [made, from] : providers)
            if (made == provider)
                window = from;
        notifications.push_back({window, kind, processing, Utf8(text), Utf8(activity)});
        return S_OK;
    }

    // The providers handed out, each with its window; the test holds a
    // reference to each.
    static inline std::vector<std::pair<IRawElementProviderSimple*, HWND>> providers;
    static inline std::vector<Notification> notifications;
    static inline uia::HostProviderFromHwnd hostProvider = nullptr;
    uia::Notifications system_{};
};

// Each Draw has the new description spoken once, from the picture, as a
// status message: the focus stays on Draw. A second Draw draws the same
// scene and says so again.
TEST_F(Announcements, EachDrawAnnouncesThePicturesDescriptionOnce)
{
    HWND picture = Toolkit::Window(*Draw2D->Image1);
    for (int draws = 1; draws <= 2; ++draws) {
        Click(Control_Panel->Button1);
        driver::ProcessEvents();
        ASSERT_EQ(notifications.size(), std::size_t(draws)) << "after Draw " << draws;
        const Notification& told = notifications.back();
        EXPECT_EQ(told.window, picture) << "Draw " << draws;
        EXPECT_EQ(told.text, scene::ScenePictureText) << "Draw " << draws;
        EXPECT_EQ(told.kind, uia::NotificationKind_ActionCompleted);
        EXPECT_EQ(told.processing, uia::NotificationProcessing_MostRecent);
        EXPECT_FALSE(told.activity.empty());
        EXPECT_TRUE(driver::HasFocus(*Control_Panel->Button1)) << "Draw " << draws;
    }
    EXPECT_EQ(providers.size(), notifications.size());
    for (const auto& [provider, window] : providers)
        EXPECT_EQ(provider->Release(), 0u) << "the backend kept the provider it raised the notification on";
    providers.clear();
}

// What the windows do while they are built (the white picture's
// description) is no click's doing and is not announced.
TEST_F(Announcements, NothingIsAnnouncedBeforeTheFirstDraw)
{
    driver::ProcessEvents();
    EXPECT_TRUE(notifications.empty()) << "at start-up: \"" << notifications.front().text << "\"";
    Click(Control_Panel->Button1);
    driver::ProcessEvents();
    ASSERT_EQ(notifications.size(), 1u) << "after the first Draw";
    EXPECT_EQ(notifications.front().text, scene::ScenePictureText);
    for (const auto& [provider, window] : providers)
        provider->Release();
    providers.clear();
}

// What is not a click's doing is not announced: a description set outside
// one reaches MSAA's clients as a description change only.
TEST_F(Announcements, ADescriptionSetOutsideAClickIsNotAnnounced)
{
    Draw2D->Image1->SetAccessibleDescription("A red line.");
    driver::ProcessEvents();
    EXPECT_TRUE(notifications.empty());
}

// The system's own functions: under Wine 8, uiautomationcore.dll has no
// UiaRaiseNotificationEvent, and Draw goes on as before.
TEST_F(Accessibility, DrawWithTheSystemsUiAutomationDrawsAndDescribes)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const uia::Notifications& system = uia::SystemNotifications();
    RecordProperty("UiaRaiseNotificationEvent", system.raiseNotificationEvent ? "found" : "missing");
    Click(Control_Panel->Button1);
    driver::ProcessEvents();
    EXPECT_EQ(Draw2D->Image1->AccessibleDescription(), scene::ScenePictureText);
    CoUninitialize();
}

}  // namespace
