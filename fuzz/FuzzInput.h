// SPDX-License-Identifier: MIT
#pragma once
// What both fuzzers share: reading an input, and failing with a message.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

[[noreturn]] inline void Fail(const std::string& why)
{
    std::fprintf(stderr, "Fuzzer check failed: %s\n", why.c_str());
    std::fflush(stderr);
    std::abort();
}

// Every byte string is a valid input: bytes past its end read as 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    std::uint8_t ReadByte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // A little-endian number of so many bytes.
    std::uint64_t ReadBits(int bytes)
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < bytes; ++i)
            bits |= std::uint64_t(ReadByte()) << (8 * i);
        return bits;
    }
    // The raw IEEE 754 binary64, so that NaN, infinities, denormals and -0.0 all occur.
    double ReadDouble()
    {
        const std::uint64_t bits = ReadBits(8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
