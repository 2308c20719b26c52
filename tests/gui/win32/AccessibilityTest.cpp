// SPDX-License-Identifier: MIT
// What Windows' accessibility (MSAA) announces for the picture.
#include "RunningProgram.h"
#include "platform/win32/Toolkit.h"

// IID_IAccessible defined here: with the import library's, Wine answers E_NOINTERFACE.
#include <initguid.h>
#include <oleacc.h>

namespace {

using Accessibility = RunningProgram;

std::string AccessibleName(HWND window)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
        return "(no accessible object)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string result = "(no name)";
    if (accessible->get_accName(self, &name) == S_OK && name) {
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

}  // namespace
