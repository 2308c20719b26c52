// SPDX-License-Identifier: MIT
#pragma once
// A picture as the tests compare it, whether read from a bitmap or a window.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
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

// For a failure message: the first pixel where found differs from expected,
// row by row, and how many differ; "" where they are the same.
inline std::string FirstDifference(const Pixels& expected, const Pixels& found)
{
    if (expected.width != found.width || expected.height != found.height)
        return "the size differs";
    std::string first;
    std::size_t count = 0;
    for (int row = 0; row < found.height; ++row)
        for (int column = 0; column < found.width; ++column)
            if (found.At(column, row) != expected.At(column, row) && count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d) is %06X, not %06X", column, row,
                              unsigned(found.At(column, row)), unsigned(expected.At(column, row)));
                first = text;
            }
    return count == 0 ? "" : first + ", " + std::to_string(count) + " pixels differ";
}

// The picture as it shows with exploring's mark around the box from column
// left and row top up to, not including, right and bottom: black on the
// 2 pixels around the box, the picture's own everywhere else.
inline Pixels WithMark(Pixels picture, int left, int top, int right, int bottom)
{
    for (int row = std::max(top - 2, 0); row < std::min(bottom + 2, picture.height); ++row)
        for (int column = std::max(left - 2, 0); column < std::min(right + 2, picture.width); ++column)
            if (column < left || column >= right || row < top || row >= bottom)
                picture.rgb[std::size_t(row) * std::size_t(picture.width) + std::size_t(column)] = 0x000000;
    return picture;
}
