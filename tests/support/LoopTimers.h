// SPDX-License-Identifier: MIT
#pragma once
// What the shared RunUntilTheLoopEnds (RunLoop.cpp) asks of the driver of a
// backend whose message loop a test can run: Qt's and Win32's.

#include <chrono>
#include <functional>
#include <memory>

namespace driver {

// Timers that fire once, from the message loop. They go with the object, so
// that none left over fires in a later test, on variables that are gone.
class LoopTimers {
public:
    LoopTimers();
    ~LoopTimers();
    LoopTimers(const LoopTimers&) = delete;
    LoopTimers& operator=(const LoopTimers&) = delete;

    void After(std::chrono::milliseconds delay, std::function<void()> fired);

private:
    struct Timers;
    std::unique_ptr<Timers> timers_;
};

// Ends the loop that Application.Run runs, not through Terminate, which is
// what the tests check.
void EndTheLoop();

}  // namespace driver
