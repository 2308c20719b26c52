// SPDX-License-Identifier: MIT
#pragma once
// A part's box as a failure message shows it: "{90, 320, 274, 465}".

#include "platform/Exploring.h"

#include <ostream>

inline void PrintTo(const TBox& box, std::ostream* out)
{
    *out << "{" << box.Left << ", " << box.Top << ", " << box.Right << ", " << box.Bottom << "}";
}
