// SPDX-License-Identifier: MIT
#include "FloatMode.h"

#include <bit>
#include <cmath>
#include <cstring>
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

#if MORVANE_EXTENDED_IS_NATIVE
double RawToDouble(const Raw& x) { return static_cast<double>(x); }
#else
// The significand is one 64-bit limb, read and written directly below.
static_assert(sizeof(boost::multiprecision::limb_type) == 8);

// Rounds to 53 bits, ties to even, straight from the significand where the
// result is a normal Double; Boost's conversion, for the rest, is several
// times dearer and ran at every step of the tick search.
double RawToDouble(const Raw& x)
{
    const auto& backend = x.backend();
    int exponent = backend.exponent();  // also out of range for 0, infinities and NaN
    if (exponent < -1022 || exponent > 1023)
        return static_cast<double>(x);
    const std::uint64_t significand = *backend.bits().limbs();
    std::uint64_t rounded = significand >> 11;
    const std::uint64_t dropped = significand & 0x7FF;
    if (dropped > 0x400 || (dropped == 0x400 && (rounded & 1) != 0))
        ++rounded;
    // A carry out of the 53 bits leaves the fraction 0 and raises the
    // exponent, past the largest Double to the code of infinity.
    if (rounded >> 53 != 0)
        ++exponent;
    const std::uint64_t bits = std::uint64_t(backend.sign()) << 63 | std::uint64_t(exponent + 1023) << 52 |
                               (rounded & ((std::uint64_t(1) << 52) - 1));
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}
#endif

}  // namespace

void EstablishFloatMode()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // Precision control (bits 8 and 9) at 64 bits, rounding control (bits 10
    // and 11) to nearest; the exception masks stay as they are, since every
    // operation checks its result itself.
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    control = static_cast<std::uint16_t>((control & ~0x0F00u) | 0x0300u);
    asm volatile("fldcw %0" : : "m"(control));
#endif
}

namespace {
// The main thread's mode, before main() runs.
[[maybe_unused]] const bool establishedAtStartUp = (EstablishFloatMode(), true);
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

// Every Double is exact in 64 bits, so its fields go straight into the
// significand and exponent; Boost's own conversion, a loop of frexp, ldexp
// and additions, took a fifth of the arithmetic fuzzer's time.
Raw Extended::FromDouble(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int(bits >> 52 & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0x7FF || (biased == 0 && fraction == 0))
        return Raw(value);  // infinities, NaN and zeros
    int exponent = biased - 1023;
    if (biased == 0) {
        // A subnormal Double is a normal number here.
        const int shift = std::countl_zero(fraction);
        fraction <<= shift;
        exponent = 63 - shift - 1074;
    } else {
        fraction = (fraction | std::uint64_t(1) << 52) << 11;
    }
    Raw result;
    auto& backend = result.backend();
    backend.bits() = boost::multiprecision::limb_type(fraction);
    backend.exponent() = static_cast<std::int16_t>(exponent);
    backend.sign() = (bits >> 63) != 0;
    return result;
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
    const double result = RawToDouble(value_);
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
