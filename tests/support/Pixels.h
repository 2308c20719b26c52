// SPDX-License-Identifier: MIT
#pragma once
// A picture as the tests compare it, whether read from a bitmap or a window.

#include <cstdint>
#include <ostream>
#include <vector>

// Colours as 0xRRGGBB, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t At(int column, int row) const
    {
        return rgb[std::size_t(row) * std::size_t(width) + std::size_t(column)];
    }
    friend bool operator==(const Pixels&, const Pixels&) = default;
};

// Only the size: the pixels themselves would flood a failure message.
inline void PrintTo(const Pixels& pixels, std::ostream* out)
{
    *out << pixels.width << "x" << pixels.height << " pixels";
}
