// SPDX-License-Identifier: MIT
// A form's scrolling: the client window as large as the controls reach,
// moved by the frame's scroll bars when the frame is smaller.
#include "platform/win32/FormWindow.h"

#include <algorithm>

namespace {

constexpr int ScrollLine = 16;

SCROLLINFO ScrollInfo(UINT mask)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

}  // namespace

void FormWindow::FitClient()
{
    SIZE extent{};
    for (HWND child = GetWindow(client_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT bounds;
        GetWindowRect(child, &bounds);
        MapWindowPoints(HWND_DESKTOP, client_, reinterpret_cast<POINT*>(&bounds), 2);
        extent.cx = std::max(extent.cx, bounds.right);
        extent.cy = std::max(extent.cy, bounds.bottom);
    }
    extent_ = extent;
    UpdateScrollBars();
}

// Windows shows a scroll bar while its page is smaller than its range. The
// room is measured as if no bar were shown, or a bar once shown would never go.
void FormWindow::UpdateScrollBars()
{
    if (updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    RECT area;
    GetClientRect(frame_, &area);
    const LONG style = GetWindowLongW(frame_, GWL_STYLE);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int width = area.right + (style & WS_VSCROLL ? barWidth : 0);
    const int height = area.bottom + (style & WS_HSCROLL ? barHeight : 0);
    // Showing one bar narrows the room for the other: a second pass settles both.
    bool horizontal = false, vertical = false;
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = extent_.cx > width - (vertical ? barWidth : 0);
        vertical = extent_.cy > height - (horizontal ? barHeight : 0);
    }
    SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_PAGE);
    info.nMax = extent_.cx - 1;
    info.nPage = UINT(std::max(0, width - (vertical ? barWidth : 0)));
    SetScrollInfo(frame_, SB_HORZ, &info, TRUE);
    info.nMax = extent_.cy - 1;
    info.nPage = UINT(std::max(0, height - (horizontal ? barHeight : 0)));
    SetScrollInfo(frame_, SB_VERT, &info, TRUE);
    updatingScrollBars_ = false;
    PlaceClient();
}

void FormWindow::Scroll(int bar, WORD request)
{
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(frame_, bar, &info);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= ScrollLine;
        break;
    case SB_LINEDOWN:
        position += ScrollLine;
        break;
    case SB_PAGEUP:
        position -= int(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += int(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(frame_, bar, &info, TRUE);
    PlaceClient();
}

void FormWindow::PlaceClient()
{
    SCROLLINFO horizontal = ScrollInfo(SIF_POS), vertical = ScrollInfo(SIF_POS);
    GetScrollInfo(frame_, SB_HORZ, &horizontal);
    GetScrollInfo(frame_, SB_VERT, &vertical);
    SetWindowPos(client_, nullptr, -horizontal.nPos, -vertical.nPos, extent_.cx, extent_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
