// SPDX-License-Identifier: MIT
// The message loop run with steps queued, on a backend whose loop a test
// can run and leave.
#include "Driver.h"
#include "LoopTimers.h"

#include "platform/Application.h"

namespace driver {

bool RunUntilTheLoopEnds(std::initializer_list<std::function<void()>> steps)
{
    using namespace std::chrono_literals;
    LoopTimers timers;
    std::chrono::milliseconds delay = 0ms;
    for (const auto& step : steps)
        timers.After(delay += 50ms, step);
    bool stopped = false;
    timers.After(10s, [&stopped] {
        stopped = true;
        EndTheLoop();
    });
    Application.Run();
    return !stopped;
}

}  // namespace driver
