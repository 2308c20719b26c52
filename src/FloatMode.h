// SPDX-License-Identifier: MIT
#pragma once
// The program's one floating-point mode: a 64-bit significand, rounding to
// nearest with ties to even, and errors instead of infinities and NaNs for
// invalid operations, division by zero and overflow. The checks are explicit
// in every operation, so they hold on any processor and without signals.

#include <cfloat>
#include <cstdint>
#include <stdexcept>

#if defined(MORVANE_PORTABLE_EXTENDED) || LDBL_MANT_DIG != 64
// A Double becomes the software type through boost::math::itrunc, always in
// range; its default policy words the error with std::stringstream, which
// brings the library's locales and streams into the program.
#define BOOST_MATH_ROUNDING_ERROR_POLICY errno_on_error
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <type_traits>
static_assert(std::is_same_v<boost::math::policies::policy<>::rounding_error_type,
                             boost::math::policies::rounding_error<boost::math::policies::errno_on_error>>,
              "Boost's headers came before FloatMode.h, with the default policy");
#define MORVANE_EXTENDED_IS_NATIVE 0
#else
#define MORVANE_EXTENDED_IS_NATIVE 1
#endif

// Sets the x87 unit, where the compiler has one, to a 64-bit significand and
// rounding to nearest. Run at start-up for the main thread, and first thing
// on every other thread that computes in Extended: a thread that Windows
// starts has its x87 unit at 53 bits, where 1 + 2^-63 gives 1.
void EstablishFloatMode();

class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// A number with a 64-bit significand: the hardware's long double where it
// has one, else a software type of exactly the same precision and range.
class Extended {
public:
#if MORVANE_EXTENDED_IS_NATIVE
    using Raw = long double;
#else
    using Raw = boost::multiprecision::cpp_bin_float_double_extended;
#endif

#if MORVANE_EXTENDED_IS_NATIVE
    Extended(double value) : value_(value) {}
#else
    Extended(double value) : value_(FromDouble(value)) {}
#endif
    Extended(int value) : value_(value) {}
    Extended(std::int64_t value) : value_(value) {}  // exact: 64 bits fit

    friend Extended operator+(Extended a, Extended b) { return Checked(Sum(a.value_, b.value_), a, b); }
    friend Extended operator-(Extended a, Extended b) { return Checked(Sum(a.value_, -b.value_), a, b); }
    friend Extended operator*(Extended a, Extended b) { return Checked(a.value_ * b.value_, a, b); }
    friend Extended operator/(Extended a, Extended b);
    friend Extended operator-(Extended a) { return Extended(Raw(-a.value_)); }

    // Comparisons with a NaN are invalid operations, as an ordered compare.
    friend bool operator<(Extended a, Extended b)
    {
        Ordered(a, b);
        return a.value_ < b.value_;
    }
    friend bool operator>(Extended a, Extended b)
    {
        Ordered(a, b);
        return a.value_ > b.value_;
    }
    friend bool operator<=(Extended a, Extended b)
    {
        Ordered(a, b);
        return a.value_ <= b.value_;
    }
    friend bool operator>=(Extended a, Extended b)
    {
        Ordered(a, b);
        return a.value_ >= b.value_;
    }

    // Rounds once to Double; a finite value beyond Double's range overflows.
    double ToDouble() const;
    // The nearest Integer, ties to even; NaN, infinities and values outside
    // the signed 32-bit range are invalid.
    std::int32_t Round() const;
    // The largest integer not above the value, in 64 bits: NaN, infinities
    // and values beyond the signed 64-bit range are invalid.
    std::int64_t Floor() const;

    bool IsNaN() const;
    bool IsFinite() const;

private:
    // The arithmetic fuzzer reads the value itself, to compare both kinds bit for bit.
    friend struct ExtendedInspector;

    explicit Extended(Raw value) : value_(value) {}
#if MORVANE_EXTENDED_IS_NATIVE
    static Raw Sum(Raw a, Raw b) { return a + b; }
#else
    static Raw Sum(const Raw& a, const Raw& b);
    static Raw FromDouble(double value);
#endif
    static Extended Checked(Raw result, Extended a, Extended b);
    static void Ordered(Extended a, Extended b);
    static std::int32_t ToInteger(Raw integral);

    Raw value_;
};
