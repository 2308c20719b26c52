// SPDX-License-Identifier: MIT
#include "TickScale.h"

#include "FloatMode.h"

#include <algorithm>
#include <limits>

namespace {

// n times the step, in extended precision: the tick tests compare these
// with the bounds.
Extended Multiple(std::int64_t n, double step) { return Extended(n) * step; }

// The search for an index starts at the floor of the quotient and moves at
// most a step or two, so that it takes the same time however far the bound
// is from 0. The floor is held wider than an Integer: the index found, not
// the quotient, decides whether the range fits. A quotient this far out
// leaves no index in range, and keeps the walk from overflowing.
std::int64_t SearchStart(double bound, double step)
{
    constexpr std::int64_t far = std::int64_t(1) << 40;
    const std::int64_t n = (Extended(bound) / step).Floor();
    if (n < -far || n > far)
        throw EInvalidOp();
    return n;
}

std::int64_t HighestMultipleAtMost(double bound, double step)
{
    std::int64_t n = SearchStart(bound, step);
    while (Multiple(n + 1, step) <= bound)
        ++n;
    while (Multiple(n, step) > bound)
        --n;
    return n;
}

std::int64_t LowestMultipleAtLeast(double bound, double step)
{
    std::int64_t n = SearchStart(bound, step);
    while (Multiple(n, step) < bound)
        ++n;
    while (Multiple(n - 1, step) >= bound)
        --n;
    return n;
}

// No step is larger than 1e30, so a wider range would get ever more ticks:
// beyond this many, drawing them takes seconds and labels nothing legibly,
// and the range is refused like one whose indices leave the Integer range.
constexpr std::int64_t MaxTicks = 10000;

std::int32_t TickIndex(std::int64_t index)
{
    if (index < std::numeric_limits<std::int32_t>::min() || index > std::numeric_limits<std::int32_t>::max())
        throw EInvalidOp();
    return static_cast<std::int32_t>(index);
}

}  // namespace

TTickScale DecimalTicks(double Min, double Max)
{
    // An infinite bound has no scale; a range of minus infinity would keep
    // the search below going for ever, once the step has reached 0.
    if (!Extended(Min).IsFinite() || !Extended(Max).IsFinite())
        throw EInvalidOp();
    TTickScale scale{1e30, 30};
    // Made once: the search below runs hundreds of steps for a tiny range.
    static const Extended tenth = Extended(1) / 10;
    const Extended range = Extended(Max) - Min;
    // Stored as Double after each multiplication, the step stays a few units
    // in the last place above the power of ten; the ticks depend on that.
    while (range / scale.Step < 3) {
        scale.Step = (Extended(scale.Step) * tenth).ToDouble();
        --scale.Exponent;
    }
    // No tick at 0: the first is at least 1 from the left of 0 or from the right.
    const std::int64_t first = Extended(Min) >= 0 ? std::max<std::int64_t>(1, HighestMultipleAtMost(Min, scale.Step))
                                                  : std::min<std::int64_t>(-1, LowestMultipleAtLeast(Min, scale.Step));
    // The highest multiple within Max gets no tick: the last is the one below.
    const std::int64_t last = std::max(first, HighestMultipleAtMost(Max, scale.Step) - 1);
    if (last - first >= MaxTicks)
        throw EInvalidOp();
    scale.First = TickIndex(first);
    scale.Last = TickIndex(last);
    return scale;
}

double TickCoordinate(std::int64_t index, double step) { return Multiple(index, step).ToDouble(); }
