// SPDX-License-Identifier: MIT
#pragma once
// A client of the X display the tests run on: finds windows, reads their
// geometry and pixels, clicks with XTest and asks for windows to close.

#include "Pixels.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Xlib's own header defines macros (None, Bool, Status) that clash with
// GoogleTest, so it stays out of the tests: these are its types.
struct _XDisplay;
using Window = unsigned long;
using Atom = unsigned long;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    bool Overlaps(const Rect& other) const;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

struct FrameExtents {
    long left = 0;
    long right = 0;
    long top = 0;
    long bottom = 0;
};

std::string Hex(std::uint32_t colour);

class XDisplay {
public:
    // Opens $DISPLAY; Ok() tells whether that worked and XTest is there.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool Ok() const { return display_ != nullptr && hasXTest_; }

    // Whether a window manager says it manages the screen.
    bool HasWindowManager();

    // The client window openbox manages with this title for this process.
    std::optional<Window> FindClient(pid_t pid, const std::string& title);
    // The managed clients as "pid 'title'", for failure messages.
    std::string DescribeClients();

    bool Viewable(Window window);
    std::optional<FrameExtents> Extents(Window window);
    // The client area in root coordinates.
    std::optional<Rect> ClientRect(Window window);
    // The outer frame: the client area grown by the frame extents.
    std::optional<Rect> FrameRect(Window window);
    // The title the window manager shows, "" once the window is gone.
    std::string Title(Window window);
    Window ActiveWindow();
    Window FocusedWindow();

    std::optional<Pixels> Capture(Window window, int width, int height);
    std::optional<Pixels> Capture(Window window, const Rect& area);
    std::optional<Pixels> CaptureRoot();

    // The X resources that clients read at start-up (Xft.dpi among them),
    // as xrdb keeps them; empty text removes them.
    std::string Resources();
    void SetResources(const std::string& text);

    // Moves the pointer to root position (x, y); Click also clicks the left button.
    void MovePointer(int x, int y);
    void Click(int x, int y);
    // Asks the window manager to close the window, as a pager does.
    void CloseThroughWindowManager(Window window);
    // Asks the window manager to raise and activate the window, as a pager does.
    void Activate(Window window);
    // Sends WM_DELETE_WINDOW straight to the window, as the window manager does.
    void SendDeleteWindow(Window window);

    // Has the server tell this client when the windows are unmapped or destroyed.
    void WatchUnmapping(const std::vector<Window>& windows);
    // The watched windows in the order they went from the screen, each once,
    // until all of them have or timeout passes.
    std::vector<Window> UnmappingOrder(const std::vector<Window>& windows,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    std::vector<Window> Clients();
    std::optional<long> CardinalProperty(Window window, const char* name, int index = 0);
    std::vector<long> LongProperty(Window window, const char* name, Atom type);
    Atom Intern(const char* name);
    void AskWindowManager(Window window, const char* message, long first, long second);
    // Calls fn and reports whether the server answered without an error:
    // the windows of an ending program may go at any moment.
    bool Checked(const std::function<void()>& fn);

    _XDisplay* display_ = nullptr;
    Window root_ = 0;
    bool hasXTest_ = false;
};

// Polls condition until it holds or timeout passes; true if it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Writes the pixels as a binary PPM file.
bool WritePpm(const Pixels& pixels, const std::string& path);
