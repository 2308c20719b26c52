// SPDX-License-Identifier: MIT
#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <thread>

namespace {

// Xlib reports errors through one global handler; the tests check them
// call by call instead of letting Xlib end the process.
int lastError = 0;

int RecordError(Display*, XErrorEvent* event)
{
    // Only the latest code is kept; Checked zeroes it after draining earlier requests, so a
    // nonzero value afterwards belongs to the call it wrapped.
    lastError = event->error_code;
    return 0;
}

// One channel of a pixel scaled to 8 bits, whatever the visual's masks.
std::uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask means the visual has no such channel; going on would shift by the full width of
    // long and divide by a zero maximum.
    if (mask == 0)
        return 0;
    // For a 16-bit visual with red mask 0xF800: shift 11, maximum 31, so red bits 31 give 255 and
    // 16 give 16 * 255 / 31 = 131.
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    return std::uint32_t(((pixel & mask) >> shift) * 255 / maximum);
}

}  // namespace

bool Rect::Overlaps(const Rect& other) const
{
    // Half-open on both axes: a rectangle at x 0 and 10 wide and one at x 10 touch but do not
    // overlap.
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect)
{
    return out << "(" << rect.x << ", " << rect.y << ") " << rect.width << "x" << rect.height;
}

std::string Hex(std::uint32_t colour)
{
    std::ostringstream out;
    // Pads to at least six hex digits, so 255 prints as 0x0000FF and 0xFF0000 as 0xFF0000.
    out << "0x" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << colour;
    return out.str();
}

XDisplay::XDisplay()
{
    // On failure display_ stays null, no handler is installed and Ok() reports false; every other
    // member assumes Ok().
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return;
    // The handler is process-wide, so it covers every Xlib call of the tests, not just this
    // display's.
    XSetErrorHandler(RecordError);
    root_ = DefaultRootWindow(display_);
    int event = 0, error = 0, major = 0, minor = 0;
    hasXTest_ = XTestQueryExtension(display_, &event, &error, &major, &minor);
}

XDisplay::~XDisplay()
{
    // Closing also releases the event selections and any properties this connection owned.
    if (display_)
        XCloseDisplay(display_);
}

Atom XDisplay::Intern(const char* name) { return XInternAtom(display_, name, False); }

bool XDisplay::Checked(const std::function<void()>& fn)
{
    // The first sync flushes earlier requests so their errors arrive before lastError is cleared
    // and are not blamed on fn.
    XSync(display_, False);
    lastError = 0;
    fn();
    // Xlib reports errors asynchronously; this sync waits until the server has answered every
    // request of fn, so its errors have reached RecordError.
    XSync(display_, False);
    return lastError == 0;
}

std::vector<long> XDisplay::LongProperty(Window window, const char* name, Atom type)
{
    std::vector<long> values;
    Checked([&] {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        // Reads at most 4096 32-bit units; a missing property, another type, another format or an
        // X error all leave values empty.
        if (XGetWindowProperty(display_, window, Intern(name), 0, 4096, False, type, &actualType, &format, &count,
                               &remaining, &data) == Success &&
            data) {
            // Format-32 properties come as longs, whatever the size of long.
            if (actualType == type && format == 32) {
                const long* longs = reinterpret_cast<const long*>(data);
                values.assign(longs, longs + count);
            }
            XFree(data);
        }
    });
    return values;
}

std::optional<long> XDisplay::CardinalProperty(Window window, const char* name, int index)
{
    const std::vector<long> values = LongProperty(window, name, XA_CARDINAL);
    // A negative index turns into a huge size_t here, so it too gives nullopt rather than reading
    // out of range.
    if (std::size_t(index) >= values.size())
        return std::nullopt;
    return values[index];
}

std::vector<Window> XDisplay::Clients()
{
    std::vector<Window> clients;
    // Without a window manager the root has no client list, so the result is empty.
    for (long id : LongProperty(root_, "_NET_CLIENT_LIST", XA_WINDOW))
        clients.push_back(Window(id));
    return clients;
}

std::string XDisplay::Title(Window window)
{
    std::string title;
    const bool ok = Checked([&] {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        // Prefers the UTF-8 _NET_WM_NAME, reading up to 1024 32-bit units, and only falls back to
        // the Latin-1 WM_NAME when that gave nothing.
        if (XGetWindowProperty(display_, window, Intern("_NET_WM_NAME"), 0, 1024, False, Intern("UTF8_STRING"),
                               &actualType, &format, &count, &remaining, &data) == Success &&
            data) {
            if (format == 8)
                title.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        if (title.empty()) {
            char* name = nullptr;
            if (XFetchName(display_, window, &name) && name) {
                title = name;
                XFree(name);
            }
        }
    });
    // An error, such as a window destroyed between the calls, yields "" even when part of the
    // title was read.
    return ok ? title : std::string();
}

bool XDisplay::HasWindowManager()
{
    const std::vector<long> check = LongProperty(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // The root names a check window that must name itself in the same property; a stale root
    // property left by a window manager that has gone fails because that window no longer exists.
    return !check.empty() && LongProperty(Window(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

std::optional<Window> XDisplay::FindClient(pid_t pid, const std::string& title)
{
    // Both the pid and the title must match; the first match in the window manager's list wins,
    // and a client without _NET_WM_PID never matches.
    for (Window client : Clients())
        if (CardinalProperty(client, "_NET_WM_PID") == long(pid) && Title(client) == title)
            return client;
    return std::nullopt;
}

std::string XDisplay::DescribeClients()
{
    std::string text;
    for (Window client : Clients())
        text += (text.empty() ? "" : ", ") + std::to_string(CardinalProperty(client, "_NET_WM_PID").value_or(0)) +
                " '" + Title(client) + "'";
    return text.empty() ? "none" : text;
}

bool XDisplay::Viewable(Window window)
{
    XWindowAttributes attributes{};
    bool viewable = false;
    const bool ok = Checked([&] {
        if (XGetWindowAttributes(display_, window, &attributes))
            viewable = attributes.map_state == IsViewable;
    });
    return ok && viewable;
}

std::optional<FrameExtents> XDisplay::Extents(Window window)
{
    const std::vector<long> values = LongProperty(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // EWMH orders the values left, right, top, bottom; before the window manager sets them the
    // property is missing and this gives nullopt.
    if (values.size() != 4)
        return std::nullopt;
    return FrameExtents{values[0], values[1], values[2], values[3]};
}

std::optional<Rect> XDisplay::ClientRect(Window window)
{
    Rect rect;
    bool got = false;
    const bool ok = Checked([&] {
        XWindowAttributes attributes{};
        Window child = 0;
        if (XGetWindowAttributes(display_, window, &attributes) &&
            XTranslateCoordinates(display_, window, root_, 0, 0, &rect.x, &rect.y, &child)) {
            rect.width = attributes.width;
            rect.height = attributes.height;
            got = true;
        }
    });
    if (!ok || !got)
        return std::nullopt;
    return rect;
}

std::optional<Rect> XDisplay::FrameRect(Window window)
{
    const std::optional<FrameExtents> extents = Extents(window);
    const std::optional<Rect> client = ClientRect(window);
    if (!extents || !client)
        return std::nullopt;
    // A client at (100, 50), 500x500, with extents left 1, right 1, top 20, bottom 1 gives a frame
    // at (99, 30), 502x521.
    return Rect{client->x - int(extents->left), client->y - int(extents->top),
                client->width + int(extents->left + extents->right),
                client->height + int(extents->top + extents->bottom)};
}

Window XDisplay::ActiveWindow()
{
    const std::vector<long> values = LongProperty(root_, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // None when no window manager publishes an active window.
    return values.empty() ? None : Window(values[0]);
}

Window XDisplay::FocusedWindow()
{
    Window focus = None;
    int revert = 0;
    // Asks the server, not the window manager, so the answer may also be None or PointerRoot.
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

std::optional<Pixels> XDisplay::Capture(Window window, int width, int height)
{
    return Capture(window, Rect{0, 0, width, height});
}

std::optional<Pixels> XDisplay::Capture(Window window, const Rect& area)
{
    Pixels pixels;
    const bool ok = Checked([&] {
        // An area reaching outside the window, or a window not viewable, makes the server answer
        // BadMatch, which Checked turns into nullopt.
        XImage* image = XGetImage(display_, window, area.x, area.y, unsigned(area.width), unsigned(area.height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return;
        pixels.width = area.width;
        pixels.height = area.height;
        pixels.rgb.reserve(std::size_t(area.width) * std::size_t(area.height));
        // Pixels are pushed row by row, each as 0xRRGGBB scaled to 8 bits per channel whatever the
        // visual's depth.
        for (int row = 0; row < area.height; ++row)
            for (int column = 0; column < area.width; ++column) {
                const unsigned long pixel = XGetPixel(image, column, row);
                pixels.rgb.push_back(Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
                                     Channel(pixel, image->blue_mask));
            }
        XDestroyImage(image);
    });
    // A zero-sized area also ends here, as it leaves rgb empty.
    if (!ok || pixels.rgb.empty())
        return std::nullopt;
    return pixels;
}

std::optional<Pixels> XDisplay::CaptureRoot()
{
    // Captures the whole default screen at its full size.
    return Capture(root_, DisplayWidth(display_, DefaultScreen(display_)),
                   DisplayHeight(display_, DefaultScreen(display_)));
}

std::string XDisplay::Resources()
{
    std::string text;
    Checked([&] {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        // Reads up to 1 << 20 32-bit units; a missing property or an X error leaves the text
        // empty.
        if (XGetWindowProperty(display_, root_, XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &actualType, &format,
                               &count, &remaining, &data) == Success &&
            data) {
            if (format == 8)
                text.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
    });
    return text;
}

void XDisplay::SetResources(const std::string& text)
{
    // Empty text deletes the property rather than storing an empty one, so clients see no
    // resources at all.
    if (text.empty())
        XDeleteProperty(display_, root_, XA_RESOURCE_MANAGER);
    else
        XChangeProperty(display_, root_, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    // The sync makes the change reach the server before a program started afterwards reads the
    // resources.
    XSync(display_, False);
}

void XDisplay::MovePointer(int x, int y)
{
    // XTest moves the real pointer; CurrentTime means without delay, and the sync makes the server
    // handle it before this returns.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

void XDisplay::Click(int x, int y)
{
    // The pointer moves first so the press and release of button 1 land at (x, y).
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void XDisplay::AskWindowManager(Window window, const char* message, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    // Sent to the root with the substructure masks, which is where a window manager listens for
    // EWMH requests; event.xclient.window names the window the request is about.
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

// 2 is the source: a pager.
void XDisplay::CloseThroughWindowManager(Window window)
{
    AskWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

// _NET_ACTIVE_WINDOW takes the source first and the timestamp second, the reverse of
// _NET_CLOSE_WINDOW.
void XDisplay::Activate(Window window) { AskWindowManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime); }

void XDisplay::SendDeleteWindow(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(Intern("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the server delivers the message to the client that created the window,
    // bypassing the window manager.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void XDisplay::WatchUnmapping(const std::vector<Window>& windows)
{
    // Replaces this connection's event mask on each window; it must run before the windows go, or
    // their events are never queued.
    for (Window window : windows)
        XSelectInput(display_, window, StructureNotifyMask);
    XSync(display_, False);
}

std::vector<Window> XDisplay::UnmappingOrder(const std::vector<Window>& windows, std::chrono::milliseconds timeout)
{
    std::vector<Window> order;
    const auto watched = [&](Window window) { return std::ranges::find(windows, window) != windows.end(); };
    WaitUntil(
        [&] {
        // Drains everything queued on each poll; events of other windows are read and dropped.
        while (XPending(display_)) {
            XEvent event{};
            XNextEvent(display_, &event);
            // A window destroyed while mapped is unmapped first; either tells it has gone.
            Window gone = None;
            if (event.type == UnmapNotify)
                gone = event.xunmap.window;
            else if (event.type == DestroyNotify)
                gone = event.xdestroywindow.window;
            // An unmap followed by a destroy of the same window counts once, at its first event.
            if (watched(gone) && std::ranges::find(order, gone) == order.end())
                order.push_back(gone);
        }
        return order.size() == windows.size();
        },
        timeout);
    // On timeout the order holds only the windows seen so far.
    return order;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried before the deadline is checked, so one that already holds returns
    // true even with a zero timeout; otherwise it is retried every 20 ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool WritePpm(const Pixels& pixels, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Binary PPM: header with width, height and a maximum of 255, then three bytes per pixel taken
    // from 0xRRGGBB.
    std::fprintf(file, "P6\n%d %d\n255\n", pixels.width, pixels.height);
    for (std::uint32_t colour : pixels.rgb) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(colour >> 16), static_cast<unsigned char>(colour >> 8),
                                      static_cast<unsigned char>(colour)};
        std::fwrite(rgb, 1, 3, file);
    }
    // False when the file can't be opened or closing it fails.
    return std::fclose(file) == 0;
}
