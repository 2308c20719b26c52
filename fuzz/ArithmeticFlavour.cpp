// SPDX-License-Identifier: MIT
// The program's arithmetic in one kind of extended precision, compiled once
// with MORVANE_FLAVOUR=native and once with MORVANE_FLAVOUR=portable (and
// MORVANE_PORTABLE_EXTENDED): the program's own sources are included inside
// that namespace, so that both kinds link into one fuzzer.
//
// The standard and Boost headers those sources include come first, outside
// the namespace; their include guards keep them out of it. A header added to
// the sources and missing here fails to compile, loudly.
#include "ArithmeticFlavour.h"
#include "FuzzInput.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>
#ifdef MORVANE_PORTABLE_EXTENDED
// Under the policy that FloatMode.h sets, and checks.
#define BOOST_MATH_ROUNDING_ERROR_POLICY errno_on_error
#include <boost/multiprecision/cpp_bin_float.hpp>
#endif

namespace MORVANE_FLAVOUR {

#include "ControlPanel.h"
#include "FloatMode.cpp"
#include "TickScale.cpp"
#include "WorldMapping.cpp"

struct ExtendedInspector {
    static Extended::Raw Raw(const Extended& x) { return x.value_; }
};

namespace {

std::uint64_t BitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Error results, well apart from any Integer's bits.
constexpr std::uint64_t ErrorTag = 0xE000'0000'0000'0000;

class Results {
public:
    explicit Results(std::vector<Result>& results) : results_(results) {}

    void Add(const char* what, std::uint64_t bits) { results_.push_back({what, bits}); }
    // Every NaN alike: the hardware passes an operand's payload and sign on,
    // Boost makes a plain NaN, and nothing in the program can tell them apart.
    void Add(const char* what, double value)
    {
        Add(what, std::isnan(value) ? BitsOf(std::numeric_limits<double>::quiet_NaN()) : BitsOf(value));
    }
    void Add(const char* what, std::int64_t value) { Add(what, std::uint64_t(value)); }

    // An Extended as its class, sign and exponent, then its 64-bit
    // significand; every NaN alike, as for a Double.
    void Add(const char* what, const Extended& x)
    {
        using std::frexp;
        using std::isinf;
        using std::isnan;
        using std::ldexp;
        using std::signbit;
        const Extended::Raw raw = ExtendedInspector::Raw(x);
        if (isnan(raw))
            return Add(what, std::uint64_t(1) << 62);
        const bool negative = signbit(raw);
        if (isinf(raw) || raw == 0)
            return Add(what, (std::uint64_t(isinf(raw) ? 2 : 3) << 62) | negative);
        int exponent = 0;
        const Extended::Raw fraction = frexp(negative ? Extended::Raw(-raw) : raw, &exponent);
        Add(what, std::uint64_t(std::int64_t(exponent)) << 1 | negative);
        Add(what, static_cast<std::uint64_t>(ldexp(fraction, 64)));
    }

    // Runs one computation; records its error if it raises one, which must
    // be one of the three with its message.
    template <class Computation>
    bool Try(const char* what, Computation computation)
    {
        try {
            computation();
            return true;
        } catch (const EMathError& error) {
            const std::string message = error.what();
            int code = 0;
            if (typeid(error) == typeid(EInvalidOp) && message == "Invalid floating point operation")
                code = 1;
            else if (typeid(error) == typeid(EZeroDivide) && message == "Floating point division by zero")
                code = 2;
            else if (typeid(error) == typeid(EOverflow) && message == "Floating point overflow")
                code = 3;
            else
                Fail(std::string(what) + " raised " + typeid(error).name() + " \"" + message + "\"");
            Add(what, ErrorTag | std::uint64_t(code));
        } catch (const std::exception& error) {
            Fail(std::string(what) + " raised " + typeid(error).name() + " \"" + error.what() + "\"");
        }
        return false;
    }

private:
    std::vector<Result>& results_;
};

// Where long double is the 64-bit extended type, the rounding of a value
// by the hardware: the nearest Integer, ties to even (the default mode), or
// the floor. Outside the range of the result's type (32 bits for Round, 64
// for Floor), or not finite, it is invalid.
template <class Integer, class Rounded>
void CheckRounding(const char* what, const Extended::Raw& raw, bool raised, Integer got, Rounded round)
{
    if constexpr (LDBL_MANT_DIG == 64) {
        const long double value = static_cast<long double>(raw);
        const long double expected = std::isfinite(value) ? round(value)
                                                          : std::numeric_limits<long double>::quiet_NaN();
        // Both ends are exact in a 64-bit significand.
        const long double lowest = static_cast<long double>(std::numeric_limits<Integer>::min());
        const long double highest = static_cast<long double>(std::numeric_limits<Integer>::max());
        const bool invalid = !(expected >= lowest && expected <= highest);
        if (raised != invalid || (!raised && static_cast<long double>(got) != expected))
            Fail(std::string(what) + " of " + std::to_string(value) + " gave " +
                 (raised ? std::string("an error") : std::to_string(got)) + " instead of " +
                 (invalid ? std::string("an error") : std::to_string(expected)));
    }
}

void CheckRound(const char* what, const Extended::Raw& raw, bool raised, std::int32_t got)
{
    CheckRounding(what, raw, raised, got, [](long double v) { return std::nearbyint(v); });
}

// An operand: a Double, an Integer or a 64-bit integer, as the selector says.
Extended ReadOperand(FuzzInput& in)
{
    switch (in.ReadByte() % 3) {
    case 0:
        return Extended(in.ReadDouble());
    case 1:
        return Extended(std::int32_t(in.ReadBits(4)));
    default:
        return Extended(std::int64_t(in.ReadBits(8)));
    }
}

Extended Apply(int operation, Extended a, Extended b)
{
    switch (operation % 5) {
    case 0:
        return a + b;
    case 1:
        return a - b;
    case 2:
        return a * b;
    case 3:
        return a / b;
    default:
        return -a;
    }
}

// Two operations on three operands, x = a op b and y = x op c, so that
// Extended operands that are no Double occur too; then everything asked
// of y and the comparisons of x with y.
void ExtendedOperations(FuzzInput& in, Results& out)
{
    const std::uint8_t operations = in.ReadByte();
    const Extended a = ReadOperand(in), b = ReadOperand(in), c = ReadOperand(in);
    Extended x = 0, y = 0;
    if (!out.Try("x = a op b", [&] { x = Apply(operations & 15, a, b); }))
        return;
    out.Add("x", x);
    if (!out.Try("y = x op c", [&] { y = Apply(operations >> 4, x, c); }))
        return;
    out.Add("y", y);
    out.Add("y.IsNaN", std::uint64_t(y.IsNaN()));
    out.Add("y.IsFinite", std::uint64_t(y.IsFinite()));
    double d = 0;
    if (out.Try("y.ToDouble", [&] { d = y.ToDouble(); }))
        out.Add("y.ToDouble", d);
    std::int32_t n = 0;
    const bool rounded = out.Try("y.Round", [&] { n = y.Round(); });
    if (rounded)
        out.Add("y.Round", std::int64_t(n));
    CheckRound("Round", ExtendedInspector::Raw(y), !rounded, n);
    std::int64_t whole = 0;
    const bool floored = out.Try("y.Floor", [&] { whole = y.Floor(); });
    if (floored)
        out.Add("y.Floor", whole);
    CheckRounding("Floor", ExtendedInspector::Raw(y), !floored, whole, [](long double v) { return std::floor(v); });
    bool is = false;
    if (out.Try("x < y", [&] { is = x < y; }))
        out.Add("x < y", std::uint64_t(is));
    if (out.Try("x > y", [&] { is = x > y; }))
        out.Add("x > y", std::uint64_t(is));
    if (out.Try("x <= y", [&] { is = x <= y; }))
        out.Add("x <= y", std::uint64_t(is));
    if (out.Try("x >= y", [&] { is = x >= y; }))
        out.Add("x >= y", std::uint64_t(is));
}

void Ticks(FuzzInput& in, Results& out)
{
    const double min = in.ReadDouble(), max = in.ReadDouble();
    TTickScale scale;
    if (!out.Try("DecimalTicks", [&] { scale = DecimalTicks(min, max); }))
        return;
    out.Add("Step", scale.Step);
    out.Add("Exponent", std::int64_t(scale.Exponent));
    out.Add("First", std::int64_t(scale.First));
    out.Add("Last", std::int64_t(scale.Last));
    if (!(scale.Step > 0) || !std::isfinite(scale.Step) || scale.First > scale.Last ||
        std::int64_t(scale.Last) - scale.First >= 10000 || scale.First == 0)
        Fail("DecimalTicks(" + std::to_string(min) + ", " + std::to_string(max) + ") gave step " +
             std::to_string(scale.Step) + ", ticks " + std::to_string(scale.First) + " to " +
             std::to_string(scale.Last));
    double at = 0;
    if (out.Try("TickCoordinate(First)", [&] { at = TickCoordinate(scale.First, scale.Step); }))
        out.Add("TickCoordinate(First)", at);
    if (out.Try("TickCoordinate(Last)", [&] { at = TickCoordinate(scale.Last, scale.Step); }))
        out.Add("TickCoordinate(Last)", at);
}

// Column and row of a point under any scale and offset, checked against the
// hardware's own extended product, sum and rounding where it has them.
void Pixels(double scale, double offset, double at, Results& out)
{
    int pixel = 0;
    bool mapped = out.Try("MapColumn", [&] { pixel = MapColumn(scale, offset, at); });
    if (mapped)
        out.Add("MapColumn", std::int64_t(pixel));
    if constexpr (LDBL_MANT_DIG == 64)
        CheckRound("MapColumn", (long double)scale * at + offset, !mapped, pixel);
    mapped = out.Try("MapRow", [&] { pixel = MapRow(scale, offset, at); });
    if (mapped)
        out.Add("MapRow", std::int64_t(pixel));
    if constexpr (LDBL_MANT_DIG == 64)
        CheckRound("MapRow", offset - (long double)scale * at, !mapped, pixel);
}

// The mapping as SetWorldWindow makes it, then a point under it.
void WorldWindow(FuzzInput& in, Results& out)
{
    const int pixels = std::int16_t(in.ReadBits(2));
    const double min = in.ReadDouble(), max = in.ReadDouble(), at = in.ReadDouble();
    double scale = 0, offsetX = 0, offsetY = 0;
    if (!out.Try("MapScale", [&] { scale = MapScale(pixels, min, max); }))
        return;
    out.Add("MapScale", scale);
    if (!out.Try("MapOffsetX", [&] { offsetX = MapOffsetX(min, scale); }))
        return;
    out.Add("MapOffsetX", offsetX);
    if (!out.Try("MapOffsetY", [&] { offsetY = MapOffsetY(max, scale); }))
        return;
    out.Add("MapOffsetY", offsetY);
    Pixels(scale, offsetX, at, out);
    Pixels(scale, offsetY, at, out);
}

void Transform(FuzzInput& in, Results& out)
{
    const TVertex p{in.ReadDouble(), in.ReadDouble(), 0.5};
    TVertex q{-7, -7, 0.25};
    const bool returned = out.Try("TransformPoint", [&] { TransformPoint(p, q); });
    if (returned) {
        out.Add("Q.X", q.X);
        out.Add("Q.Y", q.Y);
    }
    if (q.W != 0.25)
        Fail("TransformPoint changed Q.W");
    if (returned && std::isfinite(p.X) && std::isfinite(p.Y) && !(std::isfinite(q.X) && std::isfinite(q.Y)))
        Fail("TransformPoint made a non-finite point from a finite one");
}

}  // namespace

void Evaluate(const std::uint8_t* data, std::size_t size, std::vector<Result>& results)
{
    FuzzInput in(data, size);
    Results out(results);
    for (int calls = 0; calls < 64 && !in.AtEnd(); ++calls) {
        switch (in.ReadByte() % 5) {
        case 0:
            ExtendedOperations(in, out);
            break;
        case 1:
            Ticks(in, out);
            break;
        case 2:
            WorldWindow(in, out);
            break;
        case 3: {
            const double scale = in.ReadDouble(), offset = in.ReadDouble(), at = in.ReadDouble();
            Pixels(scale, offset, at, out);
            break;
        }
        case 4:
            Transform(in, out);
            break;
        }
    }
}

}  // namespace MORVANE_FLAVOUR
