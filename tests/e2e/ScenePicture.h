// SPDX-License-Identifier: MIT
#pragma once
// The picture that Draw makes, as the real window shows it.

#include "XDisplay.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t Red = 0xFF0000;

// The axes in pixels: x = 0 at column 91, y = 0 at row 464.
constexpr int AxisRow = 464;
constexpr int AxisColumn = 91;

// What differs from the picture Draw makes with axes axisWidth pixels wide.
std::vector<std::string> SceneProblems(const Pixels& picture, int axisWidth);

std::string At(int column, int row);
std::string Joined(const std::vector<std::string>& lines);
