// SPDX-License-Identifier: MIT
#pragma once
// A small tree of parts in place of a Draw's: the overview, an axis with two
// ticks and its note, and two triangles whose corners go to their partners
// out of order, so that a partner found by place alone is the wrong one.

#include "platform/Exploring.h"

#include <string>
#include <utility>

inline TPicturePart SmallTreePart(std::string name, TBox box, std::vector<TPicturePart> children = {},
                                  TPartPath partner = {})
{
    std::string facts = "facts of " + name;
    return {.Name = std::move(name),
            .Facts = std::move(facts),
            .Box = box,
            .Children = std::move(children),
            .Partner = std::move(partner)};
}

inline TPictureParts SmallTree()
{
    return {
        SmallTreePart("overview", {0, 0, 500, 500}),
        SmallTreePart("x axis", {20, 300, 480, 320},
                      {SmallTreePart("tick 1", {100, 300, 110, 320}), SmallTreePart("tick 2", {200, 300, 210, 320}),
                       SmallTreePart("scale note", {400, 280, 480, 298})}),
        SmallTreePart("teal triangle", {150, 150, 250, 250},
                      {SmallTreePart("corner (0, 0)", {147, 247, 154, 254}, {}, {3, 1}),
                       SmallTreePart("corner (4, 1)", {247, 197, 254, 204}, {}, {3, 0}),
                       SmallTreePart("corner (1, 4)", {177, 147, 184, 154}, {}, {3, 2}),
                       SmallTreePart("side", {150, 200, 250, 250}, {}, {9})},
                      {3}),
        SmallTreePart("purple triangle", {300, 40, 460, 200},
                      {SmallTreePart("corner (-1, 3)", {297, 117, 304, 124}, {}, {2, 1}),
                       SmallTreePart("corner (6, 5)", {417, 197, 424, 204}, {}, {2, 0}),
                       SmallTreePart("corner (8, 12)", {457, 37, 464, 44}, {}, {2, 2})},
                      {2}),
    };
}

// A path as a failure message shows it: "{2,1}".
inline std::string PathText(const TPartPath& path)
{
    std::string text = "{";
    for (std::size_t index : path)
        text += (text.size() > 1 ? "," : "") + std::to_string(index);
    return text + "}";
}
