// SPDX-License-Identifier: MIT
// libFuzzer target for the program's arithmetic, without Qt: every Extended
// operation, the decimal tick scale, the world-to-pixel mapping with its
// rounding, and TransformPoint, in both kinds of extended precision.
//
// Input format (every byte string is a valid input; missing bytes read as 0):
// up to 64 records, each one opcode byte (taken modulo 5) and its operands:
//   0  Extended     Byte ops, Operand a, b, c: x = a op b, y = x op c with op
//                   the low and high nibble (modulo 5: + - * / and negation),
//                   then y's IsNaN, IsFinite, ToDouble, Round, Floor and the
//                   four comparisons of x with y
//   1  DecimalTicks Double Min, Max; then TickCoordinate of First and Last
//   2  Mapping      Int16 pixels, Double Min, Max, V: MapScale, MapOffsetX,
//                   MapOffsetY, then MapColumn and MapRow of V under each offset
//   3  Pixels       Double scale, offset, V: MapColumn and MapRow
//   4  Transform    Double P.X, P.Y: TransformPoint
//   Operand = Byte kind (modulo 3), then a Double (8 bytes), an Integer
//             (4 bytes) or a 64-bit integer (8 bytes), little-endian
//
// Both kinds must give the same results bit for bit (an Extended's sign,
// exponent and 64-bit significand, every Double and Integer, and the same
// error). Where long double has a 64-bit significand, Round, Floor,
// MapColumn and MapRow must also agree with the hardware's own arithmetic
// and rounding. Any other error, a step that is not positive and finite, or
// ticks that are out of order, at 0 or too many, aborts.

#include "ArithmeticFlavour.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Kept from input to input: fresh memory is dear under AddressSanitizer.
    static std::vector<Result> hardware, software;
    hardware.clear();
    software.clear();
    native::Evaluate(data, size, hardware);
    portable::Evaluate(data, size, software);
    for (std::size_t i = 0; i < hardware.size() || i < software.size(); ++i) {
        if (i < hardware.size() && i < software.size() && hardware[i] == software[i])
            continue;
        const auto describe = [&](const std::vector<Result>& results) {
            return i < results.size() ? results[i] : Result{"nothing", 0};
        };
        const Result a = describe(hardware), b = describe(software);
        std::fprintf(stderr, "ArithmeticFuzzer: result %zu differs: native %s = %#llx, portable %s = %#llx\n", i,
                     a.what, static_cast<unsigned long long>(a.bits), b.what, static_cast<unsigned long long>(b.bits));
        std::abort();
    }
    return 0;
}
