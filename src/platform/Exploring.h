// SPDX-License-Identifier: MIT
#pragma once
// The parts of a picture that a keyboard or screen reader user explores one
// by one, and the keys that move between them, as the WAI-ARIA tree view
// has them. The program says what the parts are; the layer keeps the
// current one and each backend hands the tree to its system's accessibility.

#include <cstddef>
#include <string>
#include <vector>

// A box in picture pixels: from column Left and row Top up to, not
// including, column Right and row Bottom.
struct TBox {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TBox&, const TBox&) = default;
};

// Where a part stands: its index among its siblings at each level, from the
// top. Empty: the whole picture, no part chosen.
using TPartPath = std::vector<std::size_t>;

struct TPicturePart {
    // What a listener hears first: "teal triangle", "corner (4, 1)".
    std::string Name;
    // Then what there is to know of it, in words.
    std::string Facts;
    // The bounding box of its own pixels.
    TBox Box;
    std::vector<TPicturePart> Children;
    // Where M leads: the partner's path; empty when the part has none.
    TPartPath Partner;
};

using TPictureParts = std::vector<TPicturePart>;

// Down, Up, Right, Left, Home, End, M and Escape.
enum class TPartKey { Next, Previous, Child, Parent, First, Last, Partner, Whole };

// The part a key leads to from the current one: the current one itself
// where the key leads nowhere.
TPartPath PartAfterKey(const TPictureParts& parts, const TPartPath& current, TPartKey key);

// The part at a path; nullptr for the whole picture or a path that leads
// nowhere.
const TPicturePart* PartAt(const TPictureParts& parts, const TPartPath& path);

// What a system's accessibility gives as the part's name: its name and, since
// screen readers say no count for these, its place among its siblings in
// words ("corner (4, 1), 2 of 6").
std::string PartAccessibleName(const TPictureParts& parts, const TPartPath& path);
