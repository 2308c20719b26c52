// SPDX-License-Identifier: MIT
#pragma once
// Where a backend's picture differs from the reference pictures, kept in
// tests/data/reference/<backend>/NAME.differences, one a line: column, row
// and the colour drawn there (rrggbb); lines with # are comments. The Win32
// backend's: GDI widens the slanted 2-pixel triangle edges by a polygon with
// its corners rounded to whole pixels and fills the pixels whose corners
// are inside, where Qt fills those whose centres are inside the exact
// rectangle; and its "MS Sans Serif" has other glyphs than Qt's fallback.
// The browser's: AGG fills the pixels that a slanted edge covers by at
// least half, where Qt fills those whose centres are inside, and the two
// part in a few pixels along the edges; its labels are Qt's, to the pixel.
// The in-process reference check and the end-to-end scene check both read
// them, so that a backend differs in one place only.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

using Differences = std::map<std::pair<int, int>, std::uint32_t>;

// None if the file cannot be read: a backend that draws the reference.
inline Differences ReadDifferences(const std::filesystem::path& path)
{
    Differences differences;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int column = 0, row = 0;
        std::uint32_t colour = 0;
        fields >> column >> row >> std::hex >> colour;
        differences[{column, row}] = colour;
    }
    return differences;
}

// The colour the backend draws at (column, row) where the reference has
// the given one.
inline std::uint32_t Expected(const Differences& differences, int column, int row, std::uint32_t reference)
{
    const auto kept = differences.find({column, row});
    return kept == differences.end() ? reference : kept->second;
}
