// SPDX-License-Identifier: MIT
// What Windows' accessibility (MSAA) announces for the picture.
#include "RunningProgram.h"
#include "platform/win32/Toolkit.h"

// IID_IAccessible defined here: with the import library's, Wine answers E_NOINTERFACE.
#include <initguid.h>
#include <oleacc.h>

namespace {

using Accessibility = RunningProgram;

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
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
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

}  // namespace
