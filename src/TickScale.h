// SPDX-License-Identifier: MIT
#pragma once
// The decimal scale of an axis, in the program's extended precision and
// without any window: the axes of the drawing window draw their ticks by it.

#include <cstdint>

// The decimal scale of an axis over Min to Max: ticks at the indices First
// to Last, tick k standing at k times Step, labelled k, with Step about
// 10 to the power Exponent.
struct TTickScale {
    double Step = 0;
    int Exponent = 0;
    std::int32_t First = 0;
    std::int32_t Last = 0;
};

TTickScale DecimalTicks(double Min, double Max);

// Where tick k stands: k times Step in extended precision, stored as Double.
double TickCoordinate(std::int64_t index, double step);
