// SPDX-License-Identifier: MIT
#include "FloatMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <string>

namespace {

// Both are used as operands in the trap cases below; a NaN never equals itself, so its results are
// checked through IsNaN or through the error it raises, never with EXPECT_EQ.
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(FloatMode, RoundsToNearestIntegerWithTiesToEven)
{
    const struct {
        double value;
        int expected;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {-0.5, 0},
                 {-1.5, -2},
                 {62.5, 62},
                 {63.5, 64},
                 {-62.5, -62},
                 {2.49, 2},
                 {2.51, 3},
                 {-2.51, -3},
                 {2147483647.4, 2147483647},
                 {-2147483648.0, -2147483648},
                 {0.49999999999999994, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Extended(c.value).Round(), c.expected) << "rounding " << c.value;
}

// Floor goes toward minus infinity, so -2.5 gives -3 where truncation would give -2. The cases
// beyond ±2^31 show the result is not squeezed into an int, and -2^63 is exactly the lowest int64.
TEST(FloatMode, FloorsToTheIntegerBelowIn64Bits)
{
    const struct {
        double value;
        std::int64_t expected;
    } cases[] = {{2.5, 2},
                 {-2.5, -3},
                 {-0.0, 0},
                 {-2147483648.5, -2147483649},
                 {2147483648.5, 2147483648},
                 {1e10, 10000000000},
                 {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()}};
    for (const auto& c : cases)
        EXPECT_EQ(Extended(c.value).Floor(), c.expected) << "floor of " << std::setprecision(17) << c.value;
}

TEST(FloatMode, ExtendedCarriesA64BitSignificand)
{
    // Double's unit in the last place of 1 is 2^-52, so 2^-53 is half of it.
    const double half_ulp_of_double = std::ldexp(1.0, -53);
    // 1 + 2^-53 is a tie for Double but exact with 64 bits.
    EXPECT_TRUE(Extended(1.0) + half_ulp_of_double > 1.0);
    // With a 64-bit significand the unit in the last place of 1 is 2^-63, the smallest step above
    // 1 an Extended can hold.
    EXPECT_TRUE(Extended(1.0) + std::ldexp(1.0, -63) > 1.0);
    // 2^-64 is half a unit in the last place of 1: the tie goes to the even 1.
    EXPECT_FALSE(Extended(1.0) + std::ldexp(1.0, -64) > 1.0);
    // Stored as Double, the sum is rounded once, the tie again to even.
    EXPECT_EQ((Extended(1.0) + half_ulp_of_double).ToDouble(), 1.0);
    // The extra 2^-62 puts the sum just above Double's tie, so one rounding gives 1 + 2^-52.
    // Rounded in Double at each step, 1 + 2^-53 would already be 1, the 2^-62 would then be lost,
    // and the result would be 1.
    EXPECT_EQ((Extended(1.0) + half_ulp_of_double + std::ldexp(1.0, -62)).ToDouble(), 1.0 + std::ldexp(1.0, -52));
}

// m times 2 to the power -k, made from 64-bit integers alone, without any
// Double to convert.
Extended Scaled(std::int64_t m, int k)
{
    // An int64 converts exactly, and each multiply or divide by a power of two only moves the
    // exponent, so x stays exact throughout. For k = 1074 there are 17 divisions by 2^62 (1054 in
    // all) and then one by 2^20.
    Extended x(m);
    // Steps of 62 keep each shift below 63, the most a signed 64-bit shift allows.
    for (; k >= 62; k -= 62)
        x = x / Extended(std::int64_t(1) << 62);
    for (; k <= -62; k += 62)
        x = x * Extended(std::int64_t(1) << 62);
    // Here k lies strictly between -62 and 62, so one shift of 1 either way is enough.
    return k >= 0 ? x / Extended(std::int64_t(1) << k) : x * Extended(std::int64_t(1) << -k);
}

// Each case m × 2^-k is built twice: as a Double through ldexp, and exactly through Scaled. The
// cases run from the smallest subnormal to the largest Double.
TEST(FloatMode, EveryDoubleConvertsExactly)
{
    const struct {
        std::int64_t m;
        int k;
    } cases[] = {{1, 1074},                 // the smallest subnormal
                 {-0xFFFFFFFFFFFFF, 1074},  // the largest subnormal, negative
                 {3, 1060},
                 {1, 1022},  // the smallest normal
                 {0x1FFFFFFFFFFFFF, 1074},
                 {-5, 3},
                 {0x1FFFFFFFFFFFFF, 0},
                 {1, -1023},
                 {0x1FFFFFFFFFFFFF, -971}};  // the largest Double
    for (const auto& c : cases) {
        const double value = std::ldexp(double(c.m), -c.k);
        const Extended exact = Scaled(c.m, c.k);
        // Equality is shown with < and > alone, so the test does not depend on how Extended
        // compares with ==.
        EXPECT_FALSE(Extended(value) < exact || Extended(value) > exact) << c.m << " * 2^" << -c.k;
        EXPECT_EQ(Extended(value).ToDouble(), value) << c.m << " * 2^" << -c.k;
    }
    // A negative zero must keep its sign through Extended and back.
    EXPECT_TRUE(std::signbit(Extended(-0.0).ToDouble()));
}

TEST(FloatMode, StoresAsDoubleRoundedOnceWithTiesToEven)
{
    const double u = std::ldexp(1.0, -52);  // a unit in Double's last place of 1
    // The smallest normal is used with a half subnormal unit (2^-1075) added: that is a tie
    // between tiny and the next Double up, and tiny's significand is the even one. Likewise 1.5 ×
    // 2^-1074 is a tie that goes to the even 2^-1073.
    const double tiny = std::ldexp(1.0, -1022);
    const struct {
        const char* name;
        Extended value;
        double expected;
    } cases[] = {
        {"1 + u/2, a tie to the even 1", Extended(1.0) + u / 2, 1.0},
        {"1 + 3u/2, a tie to the even 1 + 2u", Extended(1.0) + u + u / 2, 1.0 + 2 * u},
        {"-(1 + 3u/2)", -(Extended(1.0) + u + u / 2), -(1.0 + 2 * u)},
        {"1 + u/2 - 2^-63, below the tie", Extended(1.0) + u / 2 - std::ldexp(1.0, -63), 1.0},
        {"1 + u/2 + 2^-63, above the tie", Extended(1.0) + u / 2 + std::ldexp(1.0, -63), 1.0 + u},
        {"2 - 2^-63, carried into the next power of two", Extended(2.0) - std::ldexp(1.0, -63), 2.0},
        {"the smallest normal + a half unit", Extended(tiny) + Extended(std::ldexp(1.0, -1074)) / 2.0, tiny},
        {"1.5 times the smallest subnormal", Extended(std::ldexp(1.0, -1074)) * 1.5, std::ldexp(1.0, -1073)},
        {"the largest Double + a half unit - a little",
         Extended(std::numeric_limits<double>::max()) + std::ldexp(1.0, 970) - std::ldexp(1.0, 960),
         std::numeric_limits<double>::max()},
    };
    // The largest-Double case lies 2^960 below the tie at max + 2^970, so it rounds down to max.
    // The exact tie is in the trap cases, where it overflows.
    for (const auto& c : cases)
        EXPECT_EQ(c.value.ToDouble(), c.expected) << c.name;
}

// From x = 1 + u, with u = 2^-63: adding -1.2 × 2^-64 (-0.6u) leaves 1 + 0.4u, whose nearest is 1,
// so the sum is below x. Adding -1.2 × 2^-65 (-0.3u) leaves 1 + 0.7u, which rounds back to x. The
// cases at 2^-66 and 2^-200 require the bits that lie past the 64 kept to still steer the
// rounding.
TEST(FloatMode, SumsAreRoundedOnceWhateverTheDistanceOfTheExponents)
{
    // 1 + u, u = 2^-63 a unit in the last place: odd in its last bit. Less
    // than half a unit added or taken off leaves it as it is.
    const Extended x = Extended(1.0) + std::ldexp(1.0, -63);
    const struct {
        double small;
        bool below;
    } cases[] = {
        {-std::ldexp(1.2, -64), true},   // 0.6 u off: 1 + 0.4 u rounds to 1
        {-std::ldexp(1.2, -65), false},  // 0.3 u off, the exponents 65 apart
        {-std::ldexp(1.2, -66), false}, {-std::ldexp(1.2, -200), false}, {std::ldexp(1.2, -65), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(x + c.small < x, c.below) << "x + " << c.small;
        // Taking off the negated value must round exactly as adding it does.
        EXPECT_EQ(x - (-c.small) < x, c.below) << "x - " << -c.small;
        // No small addend may push the result above x.
        EXPECT_FALSE(x + c.small > x) << "x + " << c.small;
    }
}

TEST(FloatMode, TrapsRaiseErrorsWithTheirMessages)
{
    const std::string zeroDivide = "Floating point division by zero";
    const std::string invalid = "Invalid floating point operation";
    const std::string overflow = "Floating point overflow";
    // The Round cases cover NaN, infinity, 2^31, and 2147483647.5, which ties to the even
    // 2147483648 and so falls outside int. The overflow cases include the exact tie just above the
    // largest Double, which rounds to the even 2^1024.
    const struct {
        const char* name;
        std::function<void()> operation;
        std::string message;
    } cases[] = {
        {"1 / 0", [] { (void)(Extended(1.0) / 0.0); }, zeroDivide},
        {"-3 / 0", [] { (void)(Extended(-3.0) / 0.0); }, zeroDivide},
        {"0 / 0", [] { (void)(Extended(0.0) / 0.0); }, invalid},
        {"inf - inf", [] { (void)(Extended(inf) - inf); }, invalid},
        {"0 * inf", [] { (void)(Extended(0.0) * inf); }, invalid},
        {"NaN < 1", [] { (void)(Extended(nan) < 1.0); }, invalid},
        {"round NaN", [] { (void)Extended(nan).Round(); }, invalid},
        {"round inf", [] { (void)Extended(-inf).Round(); }, invalid},
        {"round 2^31", [] { (void)Extended(2147483648.0).Round(); }, invalid},
        {"round 2147483647.5", [] { (void)Extended(2147483647.5).Round(); }, invalid},
        {"round -2^31 - 1", [] { (void)Extended(-2147483649.0).Round(); }, invalid},
        {"floor 2^63", [] { (void)Extended(9223372036854775808.0).Floor(); }, invalid},
        {"floor NaN", [] { (void)Extended(nan).Floor(); }, invalid},
        {"store 1e308 * 10", [] { (void)(Extended(1e308) * 10.0).ToDouble(); }, overflow},
        {"store the largest Double + a half unit",
         [] { (void)(Extended(std::numeric_limits<double>::max()) + std::ldexp(1.0, 970)).ToDouble(); }, overflow},
    };
    // Each operation runs on its own. A normal return is recorded as a failure, and an EMathError,
    // or any type derived from it, has its message compared.
    for (const auto& c : cases) {
        try {
            c.operation();
            ADD_FAILURE() << c.name << " raised nothing";
        } catch (const EMathError& error) {
            EXPECT_EQ(error.what(), c.message) << c.name;
        }
    }
}

// Products of 1e-616 and of a quarter of the smallest subnormal store as 0 without an error. A
// subnormal such as 1e-310 stores as itself, and the inexact 1/3 matches Double's own quotient.
TEST(FloatMode, UnderflowDenormalsAndInexactResultsDoNotTrap)
{
    EXPECT_EQ((Extended(1e-308) * 1e-308).ToDouble(), 0.0);
    EXPECT_EQ((Extended(std::numeric_limits<double>::denorm_min()) * 0.25).ToDouble(), 0.0);
    EXPECT_EQ((Extended(1e-310) * 1.0).ToDouble(), 1e-310);
    EXPECT_EQ((Extended(1.0) / 3.0).ToDouble(), 1.0 / 3.0);
    // A NaN operand passes through quietly, as does an infinity.
    EXPECT_TRUE((Extended(nan) + 1.0).IsNaN());
    // An infinite operand divided by zero raises nothing, unlike 1 / 0 above.
    EXPECT_FALSE((Extended(inf) / 0.0).IsFinite());
}

}  // namespace
