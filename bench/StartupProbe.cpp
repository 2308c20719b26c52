// SPDX-License-Identifier: MIT
// Starts the program once on the X display and prints, tab-separated: the
// milliseconds from the fork until both windows are mapped and the drawing
// window shows its white picture, the milliseconds from a click on "Draw"
// until the y axis is on screen, and the peak resident memory in KiB.
// Then it clicks "Exit" and fails unless the program ends with code 0.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Display* display;
pid_t child;

[[noreturn]] void Fail(const char* why)
{
    std::fprintf(stderr, "morvane_startup_probe: %s\n", why);
    kill(child, SIGKILL);
    std::exit(1);
}

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void CheckTimeout(Clock::time_point start)
{
    if (MillisecondsSince(start) > 10000)
        Fail("timed out");
}

// Polls with a short pause, so as not to keep the server from the program.
template <class Condition>
void WaitUntil(Condition condition, Clock::time_point start)
{
    while (!condition()) {
        CheckTimeout(start);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::string Title(Window window)
{
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, name, 0, 64, False, utf8, &type, &format, &count, &after,
                                          &data);
    if (status != Success || !data)
        return {};
    const std::string title(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
}

// The window may go away between an event and the request that follows it.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool AllWhite(Window window, int width, int height)
{
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool white = true;
    for (int y = 0; y < height && white; ++y)
        for (int x = 0; x < width && white; ++x)
            white = (XGetPixel(image, x, y) & 0xFFFFFF) == 0xFFFFFF;
    XDestroyImage(image);
    return white;
}

unsigned long Pixel(Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void PointAt(Window window, int x, int y)
{
    int rootX, rootY;
    Window ignored;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &ignored);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XSync(display, False);
}

void Click()
{
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

long PeakResidentKiB()
{
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    Fail("no VmHWM");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvane_startup_probe PROGRAM\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "morvane_startup_probe: no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    child = fork();
    if (child == 0) {
        execl(argv[1], argv[1], nullptr);
        _exit(127);
    }

    // The program's top-level windows are created as children of the root;
    // their own MapNotify comes whoever their parent is by then. A window
    // may get its final title only after it is mapped.
    std::vector<Window> mapped;
    Window panel = 0, drawing = 0;
    while (!panel || !drawing) {
        CheckTimeout(start);
        if (!XPending(display)) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display)) {
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped) {
                XEvent missed{};
                missed.xmap = {MapNotify, 0, False, display, window, window, False};
                XPutBackEvent(display, &missed);
            }
        } else if (event.type == MapNotify && event.xmap.event == event.xmap.window) {
            mapped.push_back(event.xmap.window);
        }
        if (event.type == MapNotify || event.type == PropertyNotify) {
            for (Window window : mapped) {
                const std::string title = Title(window);
                if (title == "Control Panel")
                    panel = window;
                else if (title == "Morvane")
                    drawing = window;
            }
        }
    }
    // One pixel first: the whole picture is a large request.
    WaitUntil([&] { return Pixel(drawing, 250, 250) == 0xFFFFFF && AllWhite(drawing, 500, 500); }, start);
    const double ready = MillisecondsSince(start);

    // Once placed and idle, the pointer goes onto "Draw" and the click is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PointAt(panel, 46, 23);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Clock::time_point clicked = Clock::now();
    Click();
    WaitUntil([&] { return Pixel(drawing, 91, 200) == 0xFF0000; }, start);
    const double drawn = MillisecondsSince(clicked);

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long peak = PeakResidentKiB();

    PointAt(panel, 137, 23);
    Click();
    int status = 0;
    WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("the program did not end with code 0");
    std::printf("%.1f\t%.2f\t%ld\n", ready, drawn, peak);
}
