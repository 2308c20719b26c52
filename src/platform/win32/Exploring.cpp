// SPDX-License-Identifier: MIT
// Exploring the picture on Win32: its keys, the mark over the current part,
// and its parts handed to the accessible objects (Accessibility.cpp).
#include "platform/win32/Exploring.h"

#include "platform/Forms.h"
#include "platform/win32/Accessibility.h"
#include "platform/win32/Toolkit.h"

namespace {

constexpr int MarkWidth = 2;

}  // namespace

// A key held with Ctrl, Shift or Alt is not exploring's: Ctrl+Escape opens
// the Start menu, and screen readers and the system bind such keys.
std::optional<TPartKey> PartKeyOf(WPARAM virtualKey)
{
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0)
        return std::nullopt;
    switch (virtualKey) {
    case VK_DOWN:
        return TPartKey::Next;
    case VK_UP:
        return TPartKey::Previous;
    case VK_RIGHT:
        return TPartKey::Child;
    case VK_LEFT:
        return TPartKey::Parent;
    case VK_HOME:
        return TPartKey::First;
    case VK_END:
        return TPartKey::Last;
    case 'M':
        return TPartKey::Partner;
    case VK_ESCAPE:
        return TPartKey::Whole;
    }
    return std::nullopt;
}

// The dialog manager would move the focus with the arrows, send Escape to
// the form as IDCANCEL and take M as a mnemonic.
LRESULT PictureDialogCode(const MSG* message)
{
    const bool escape = message && message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE;
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (escape ? DLGC_WANTMESSAGE : 0);
}

// Just around the box, so that none of the part's pixels is hidden.
void PaintPartMark(HDC dc, const TImage& image)
{
    const TPicturePart* part = PartAt(image.Parts(), image.CurrentPart());
    if (!part)
        return;
    const TBox& box = part->Box;
    const RECT sides[] = {
        {box.Left - MarkWidth, box.Top - MarkWidth, box.Right + MarkWidth, box.Top},
        {box.Left - MarkWidth, box.Bottom, box.Right + MarkWidth, box.Bottom + MarkWidth},
        {box.Left - MarkWidth, box.Top, box.Left, box.Bottom},
        {box.Right, box.Top, box.Right + MarkWidth, box.Bottom},
    };
    auto* black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (const RECT& side : sides)
        FillRect(dc, &side, black);
}

void TImage::PublishParts() { PartsReplaced(Toolkit::Window(*this)); }

// The mark is painted with the picture; the focus of the system's
// accessibility follows the part only while the picture has the keyboard's.
void TImage::ShowCurrentPart()
{
    ShowPicture();
    HWND window = Toolkit::Window(*this);
    if (GetFocus() == window)
        TellPartFocus(window, *this);
}
