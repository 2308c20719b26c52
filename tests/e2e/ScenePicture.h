// SPDX-License-Identifier: MIT
#pragma once
// The picture that Draw makes, as the real window shows it.

#include "Scene.h"
#include "XDisplay.h"

#include <string>
#include <vector>

// What differs from the picture Draw makes with axes axisWidth pixels wide.
std::vector<std::string> SceneProblems(const Pixels& picture, int axisWidth);

// The first pixel that is not white, if any, and how many there are; "" for
// the white picture.
std::string NonWhite(const Pixels& pixels);

std::string At(int column, int row);
std::string Joined(const std::vector<std::string>& lines);
