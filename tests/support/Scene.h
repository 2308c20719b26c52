// SPDX-License-Identifier: MIT
#pragma once
// What one "Draw" puts on the 500 by 500 picture, in pixels, and where the
// buttons are: the values every suite, the benchmarks and the soak expect.
// bench/soak reads the button centres from this file with sed: keep each
// on one line as it is.

#include <cstdint>

namespace scene {

// Colours as 0xRRGGBB.
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Red = 0xFF0000;         // the axes, their marks and labels
constexpr std::uint32_t SourceEdge = 0x00A0A0;  // the triangle
constexpr std::uint32_t ImageEdge = 0xA000A0;   // its image

struct Point {
    int column;
    int row;
};

constexpr int PictureSize = 500;

// The axes: x = 0 at column 91, y = 0 at row 464.
constexpr int AxisColumn = 91;
constexpr int AxisRow = 464;

// The x ticks at -1 to 7 and the y ticks at -1 to 11; the mark of y tick -1
// lies on row 500, just below the picture. No tick at x = 8 or y = 12.
constexpr int XTickColumns[] = {45, 91, 136, 182, 227, 273, 318, 364, 409};
constexpr int YTickRows[] = {500, 464, 429, 393, 357, 321, 286, 250, 214, 179, 143, 107, 71};

// The corners of the triangle (0, 0) (4, 1) (1, 4) and of its image
// (6, 5) (-1, 3) (8, 12).
constexpr Point SourceCorners[] = {{91, 464}, {273, 429}, {136, 321}};
constexpr Point ImageCorners[] = {{364, 286}, {45, 357}, {455, 36}};

// What a screen reader reads for the picture before the first Draw and after it.
constexpr char EmptyPictureText[] = "Empty white picture.";
constexpr char ScenePictureText[] = "Red x axis along y = 0 from -2 to 9, labels -1 to 7 times 10 to the power 0. "
                                    "Red y axis along x = 0 from -1 to 13, labels -1 to 11 times 10 to the power 0. "
                                    "Teal triangle with corners (0, 0), (4, 1), (1, 4). "
                                    "Purple triangle with corners (6, 5), (-1, 3), (8, 12).";

// The buttons' centres in the control panel's client area.
constexpr Point DrawButtonCentre{46, 23};
constexpr Point ExitButtonCentre{137, 23};

}  // namespace scene
