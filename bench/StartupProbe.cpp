// SPDX-License-Identifier: MIT
// Starts the program once on the X display and prints, tab-separated: the
// milliseconds from the fork until both windows are mapped and the drawing
// window shows its white picture, the milliseconds from a click on "Draw"
// until the y axis is on screen, and the peak resident memory in KiB.
// Then it clicks "Exit" and fails unless the program ends with code 0.
#include "Scene.h"
#include "XDisplay.h"

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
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

// The root position of a point of a window's client area.
std::pair<int, int> OnRoot(XDisplay& x, Window window, scene::Point point)
{
    const std::optional<Rect> client = x.ClientRect(window);
    if (!client)
        Fail("a window went away");
    return {client->x + point.column, client->y + point.row};
}

bool Shows(XDisplay& x, Window window, int column, int row, std::uint32_t colour)
{
    const std::optional<Pixels> pixel = x.Capture(window, Rect{column, row, 1, 1});
    return pixel && pixel->At(0, 0) == colour;
}

bool AllWhite(XDisplay& x, Window window)
{
    const std::optional<Pixels> picture = x.Capture(window, scene::PictureSize, scene::PictureSize);
    return picture && std::all_of(picture->rgb.begin(), picture->rgb.end(),
                                  [](std::uint32_t colour) { return colour == scene::White; });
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
    // The windows' events come on a connection of their own; titles, pixels
    // and clicks go through the tests' X client, which also survives errors
    // from windows that have gone away.
    XDisplay x;
    display = XOpenDisplay(nullptr);
    if (!x.Ok() || !display) {
        std::fprintf(stderr, "morvane_startup_probe: no X display with XTest\n");
        return 1;
    }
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
                const std::string title = x.Title(window);
                if (title == "Control Panel")
                    panel = window;
                else if (title == "Morvane")
                    drawing = window;
            }
        }
    }
    // One pixel first: the whole picture is a large request.
    WaitUntil([&] { return Shows(x, drawing, 250, 250, scene::White) && AllWhite(x, drawing); }, start);
    const double ready = MillisecondsSince(start);

    // Once placed and idle, the pointer goes onto "Draw" and the click is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto [drawX, drawY] = OnRoot(x, panel, scene::DrawButtonCentre);
    x.MovePointer(drawX, drawY);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Clock::time_point clicked = Clock::now();
    x.Click(drawX, drawY);
    WaitUntil([&] { return Shows(x, drawing, scene::AxisColumn, 200, scene::Red); }, start);
    const double drawn = MillisecondsSince(clicked);

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long peak = PeakResidentKiB();

    const auto [exitX, exitY] = OnRoot(x, panel, scene::ExitButtonCentre);
    x.Click(exitX, exitY);
    int status = 0;
    WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("the program did not end with code 0");
    std::printf("%.1f\t%.2f\t%ld\n", ready, drawn, peak);
}
