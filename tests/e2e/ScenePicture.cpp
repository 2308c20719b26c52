// SPDX-License-Identifier: MIT
#include "ScenePicture.h"

#include "KeptDifferences.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

using namespace scene;

namespace {

// Samples along the axes, clear of marks, labels and triangle edges.
constexpr int XAxisSamples[] = {10, 30, 60, 120, 150, 200, 250, 300, 340, 380, 430, 470};
constexpr int YAxisSamples[] = {20, 60, 120, 200, 260, 330, 400, 480};

struct Edge {
    Point from;
    Point to;
    std::uint32_t colour;
};

constexpr Edge Edges[] = {
    {SourceCorners[0], SourceCorners[1], SourceEdge}, {SourceCorners[1], SourceCorners[2], SourceEdge},
    {SourceCorners[2], SourceCorners[0], SourceEdge}, {ImageCorners[0], ImageCorners[1], ImageEdge},
    {ImageCorners[1], ImageCorners[2], ImageEdge},    {ImageCorners[2], ImageCorners[0], ImageEdge},
};

constexpr Point Blank[] = {{480, 480}, {300, 100}, {150, 60}};

// The red run across an axis: the positions from first to last that are red.
std::vector<int> RedAcross(const Pixels& picture, bool acrossRows, int along, int first, int last)
{
    std::vector<int> red;
    for (int i = first; i <= last; ++i)
        if ((acrossRows ? picture.At(along, i) : picture.At(i, along)) == Red)
            red.push_back(i);
    return red;
}

// A line of the given width through position: that many consecutive
// positions, position among them.
bool IsLine(const std::vector<int>& red, int position, int width)
{
    return int(red.size()) == width && red.back() - red.front() == width - 1 &&
           std::find(red.begin(), red.end(), position) != red.end();
}

std::string Positions(const std::vector<int>& red)
{
    std::string text;
    for (int i : red) {
        if (!text.empty())
            text += ',';
        text += std::to_string(i);
    }
    return "{" + text + "}";
}

bool Near(const Pixels& picture, Point point, std::uint32_t colour)
{
    for (int row = point.row - 1; row <= point.row + 1; ++row)
        for (int column = point.column - 1; column <= point.column + 1; ++column)
            if (column >= 0 && row >= 0 && column < picture.width && row < picture.height &&
                picture.At(column, row) == colour)
                return true;
    return false;
}

// The kept differences of the backend under test from the reference picture
// after one or two clicks, from the folder MORVANE_E2E_DIFFERENCES names;
// none where it is unset, so the Qt picture is checked exactly.
const Differences& KeptDifferences(int axisWidth)
{
    static const auto read = [](const char* name) {
        const char* folder = std::getenv("MORVANE_E2E_DIFFERENCES");
        return folder ? ReadDifferences(std::filesystem::path(folder) / name) : Differences{};
    };
    static const Differences afterOneClick = read("one-click.differences");
    static const Differences afterTwoClicks = read("two-clicks.differences");
    return axisWidth == 1 ? afterOneClick : afterTwoClicks;
}

}  // namespace

// Streamed, not added up: GCC 12 at -O3 sees a false overlap (-Wrestrict)
// in "literal" + std::string.
std::string At(int column, int row)
{
    std::ostringstream at;
    at << "(" << column << ", " << row << ")";
    return at.str();
}

std::vector<std::string> SceneProblems(const Pixels& picture, int axisWidth)
{
    std::vector<std::string> problems;
    auto expect = [&](bool holds, const std::string& what) {
        if (!holds)
            problems.push_back(what);
    };
    const Differences& differences = KeptDifferences(axisWidth);
    auto expectColour = [&](int column, int row, std::uint32_t reference, const std::string& what) {
        const std::uint32_t wanted = Expected(differences, column, row, reference);
        expect(picture.At(column, row) == wanted,
               what + ": " + At(column, row) + " is " + Hex(picture.At(column, row)) + ", not " + Hex(wanted));
    };
    // Labels start 5 rows below the x axis and end 3 columns left of the
    // marks of the y axis: the runs are looked for short of them.
    for (int column : XAxisSamples) {
        const std::vector<int> red = RedAcross(picture, true, column, AxisRow - 6, AxisRow + 4);
        expect(IsLine(red, AxisRow, axisWidth),
               "x axis at column " + std::to_string(column) + ": red rows " + Positions(red));
    }
    for (int row : YAxisSamples) {
        const std::vector<int> red = RedAcross(picture, false, row, AxisColumn - 6, AxisColumn + 2);
        expect(IsLine(red, AxisColumn, axisWidth),
               "y axis at row " + std::to_string(row) + ": red columns " + Positions(red));
    }
    // The marks at 0 lie on the other axis, partly under the triangle's
    // corner, and the mark at y = -1 below the picture: not looked at.
    for (int column : XTickColumns)
        for (int row : {AxisRow - 3, AxisRow + 2})
            if (column != AxisColumn)
                expectColour(column, row, Red, "x tick mark");
    for (int column : {0, 455})
        expect(picture.At(column, AxisRow - 3) != Red,
               "x tick mark where none belongs at column " + std::to_string(column));
    for (int row : YTickRows)
        for (int column : {AxisColumn - 3, AxisColumn + 2})
            if (row != AxisRow && row < PictureSize)
                expectColour(column, row, Red, "y tick mark");
    for (int column : {AxisColumn - 3, AxisColumn + 2})
        expect(picture.At(column, 36) != Red, "y tick mark where none belongs at " + At(column, 36));
    for (const Edge& edge : Edges) {
        const Point middle{(edge.from.column + edge.to.column) / 2, (edge.from.row + edge.to.row) / 2};
        for (Point point : {edge.from, middle})
            expect(Near(picture, point, edge.colour),
                   "no " + Hex(edge.colour) + " around " + At(point.column, point.row));
    }
    for (Point point : Blank)
        expectColour(point.column, point.row, White, "blank");
    return problems;
}

std::string NonWhite(const Pixels& pixels)
{
    int count = 0;
    // Streamed, not added up: GCC 12 at -O3 sees a false overlap (-Wrestrict)
    // in "literal" + std::string.
    std::ostringstream first;
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column)
            if (pixels.At(column, row) != scene::White && count++ == 0)
                first << "(" << column << ", " << row << ") is " << Hex(pixels.At(column, row));
    return count == 0 ? std::string() : std::to_string(count) + " pixels not white, first " + first.str();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
