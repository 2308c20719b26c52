// SPDX-License-Identifier: MIT
#include "platform/FloatMode.h"

#include <cmath>
#include <limits>

namespace {

using Raw = Extended::Raw;

bool RawIsNaN(const Raw& x)
{
    using std::isnan;
    return isnan(x);
}

bool RawIsFinite(const Raw& x)
{
    using std::isfinite;
    return isfinite(x);
}

Raw RawFloor(const Raw& x)
{
    using std::floor;
    return floor(x);
}

}  // namespace

#if !MORVANE_EXTENDED_IS_NATIVE
// Boost's own sum loses the sticky bit when the exponents are 65 apart, and
// then rounds a tie that is none (1 + 2^-63 - 0.3 * 2^-63 gives 1). In 130
// bits every sum of two 64-bit values up to that distance is exact, and a
// farther one is well inside a quarter unit of the larger, so that rounding
// it to 64 bits gives the correctly rounded sum.
Raw Extended::Sum(const Raw& a, const Raw& b)
{
    using Wide = boost::multiprecision::number<
        boost::multiprecision::cpp_bin_float<130, boost::multiprecision::digit_base_2, void, std::int32_t>>;
    return Raw(Wide(a) + Wide(b));
}
#endif

Extended Extended::Checked(Raw result, Extended a, Extended b)
{
    // A NaN operand passes through quietly; a NaN made from numbers is invalid.
    if (RawIsNaN(result) && !a.IsNaN() && !b.IsNaN())
        throw EInvalidOp();
    if (!RawIsFinite(result) && !RawIsNaN(result) && a.IsFinite() && b.IsFinite())
        throw EOverflow();
    return Extended(result);
}

Extended operator/(Extended a, Extended b)
{
    if (b.value_ == 0 && a.IsFinite()) {
        if (a.value_ == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return Extended::Checked(a.value_ / b.value_, a, b);
}

void Extended::Ordered(Extended a, Extended b)
{
    if (a.IsNaN() || b.IsNaN())
        throw EInvalidOp();
}

bool Extended::IsNaN() const { return RawIsNaN(value_); }

bool Extended::IsFinite() const { return RawIsFinite(value_); }

double Extended::ToDouble() const
{
    const double result = static_cast<double>(value_);
    if (std::isinf(result) && IsFinite())
        throw EOverflow();
    return result;
}

std::int32_t Extended::ToInteger(Raw integral)
{
    if (integral < Raw(std::numeric_limits<std::int32_t>::min()) ||
        integral > Raw(std::numeric_limits<std::int32_t>::max()))
        throw EInvalidOp();
    return static_cast<std::int32_t>(integral);
}

std::int32_t Extended::Round() const
{
    if (!IsFinite())
        throw EInvalidOp();
    Raw whole = RawFloor(value_);
    // Exact: the fraction of a 64-bit value fits in 64 bits.
    const Raw fraction = value_ - whole;
    if (fraction > Raw(0.5) || (fraction == Raw(0.5) && RawFloor(whole / 2) * 2 != whole))
        whole += 1;
    return ToInteger(whole);
}

std::int64_t Extended::Floor() const
{
    if (!IsFinite())
        throw EInvalidOp();
    const Raw whole = RawFloor(value_);
    // Both ends are powers of two, exact in any 64-bit significand.
    if (whole < Raw(-0x1p63) || whole >= Raw(0x1p63))
        throw EInvalidOp();
    return static_cast<std::int64_t>(whole);
}
