// SPDX-License-Identifier: MIT
#pragma once
// The arithmetic fuzzer's view of one kind of extended precision: the
// program's arithmetic is compiled once for each kind (ArithmeticFlavour.cpp),
// each in a namespace of its own, and both run the same input.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// One result: a name for the message, and its bits (a Double's, an
// Integer's, a part of an Extended or the error raised).
struct Result {
    const char* what;
    std::uint64_t bits;
    friend bool operator==(const Result& a, const Result& b)
    {
        return a.bits == b.bits && std::string_view(a.what) == b.what;
    }
};

namespace native {
void Evaluate(const std::uint8_t* data, std::size_t size, std::vector<Result>& results);
}

namespace portable {
void Evaluate(const std::uint8_t* data, std::size_t size, std::vector<Result>& results);
}
