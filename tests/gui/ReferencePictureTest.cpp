// SPDX-License-Identifier: MIT
// The pictures after one and after two clicks on Draw, pixel for pixel as
// kept in tests/data/reference: every build draws exactly these, with the
// hardware's or the software extended type, on x86-64 and on ARM64; on
// Windows and in the browser but for the pixels listed in reference/<backend>.
// The build converts the kept PNGs into binary PPMs, which any backend reads.
#include "KeptDifferences.h"
#include "RunningProgram.h"
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Hex(Rgb colour)
{
    std::ostringstream text;
    text << std::hex << std::setw(6) << std::setfill('0') << colour;
    return text.str();
}

// A binary PPM of 8-bit samples, as ImageMagick writes it; no pixels if the
// file cannot be read.
Pixels ReadPpm(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    file >> magic >> width >> height >> maximum;
    file.get();
    if (!file || magic != "P6" || maximum != 255)
        return {};
    Pixels pixels{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        unsigned char rgb[3];
        if (!file.read(reinterpret_cast<char*>(rgb), 3))
            return {};
        pixels.rgb.push_back(Rgb(rgb[0]) << 16 | Rgb(rgb[1]) << 8 | rgb[2]);
    }
    return pixels;
}

void WritePpm(const Pixels& pixels, const std::filesystem::path& path)
{
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << pixels.width << " " << pixels.height << "\n255\n";
    for (Rgb colour : pixels.rgb)
        file.put(char(colour >> 16 & 0xFF)).put(char(colour >> 8 & 0xFF)).put(char(colour & 0xFF));
}

void WriteDifferences(const Pixels& picture, const Pixels& reference, const std::string& name,
                      const std::filesystem::path& path)
{
    std::ofstream file(path);
    file << "# Where this backend's picture differs from reference/" << name << ".png: column row rrggbb\n";
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column)
            if (picture.At(column, row) != reference.At(column, row))
                file << column << " " << row << " " << Hex(picture.At(column, row)) << "\n";
}

// Success when the picture is the reference, but for the backend's kept
// differences, to the pixel; else the pixels that differ from that. A changed
// picture is written beside the test, named after the reference, for a look
// or to become the new reference, with its differences from the reference.
testing::AssertionResult MatchesReference(const Pixels& picture, const std::string& name)
{
    const std::filesystem::path referencePath = std::filesystem::path(MORVANE_REFERENCE_PICTURES) / (name + ".ppm");
    const std::filesystem::path differencesPath = std::filesystem::path(MORVANE_REFERENCE_DIFFERENCES) /
                                                  (name + ".differences");
    const Pixels reference = ReadPpm(referencePath);
    Pixels expected = reference;
    const Differences differences = ReadDifferences(differencesPath);
    for (const auto& [pixel, colour] : differences)
        if (pixel.first >= 0 && pixel.first < expected.width && pixel.second >= 0 && pixel.second < expected.height)
            expected.rgb[std::size_t(pixel.second) * std::size_t(expected.width) + std::size_t(pixel.first)] = colour;
    if (expected == picture)
        return testing::AssertionSuccess();

    testing::AssertionResult text = testing::AssertionFailure();
    const std::filesystem::path writtenPath = std::filesystem::absolute(name + ".ppm");
    WritePpm(picture, writtenPath);
    text << "the picture differs from " << referencePath.string();
    if (!differences.empty())
        text << " with the " << differences.size() << " pixels of " << differencesPath.string();
    text << "; it is written to " << writtenPath.string() << "\n";
    if (reference.width != picture.width || reference.height != picture.height) {
        text << "size " << picture.width << "x" << picture.height << ", reference " << reference.width << "x"
             << reference.height;
        return text;
    }
    const std::filesystem::path writtenDifferences = std::filesystem::absolute(name + ".differences");
    WriteDifferences(picture, reference, name, writtenDifferences);
    text << "its differences from the reference are written to " << writtenDifferences.string() << "\n";
    int count = 0;
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column) {
            const Rgb drawn = picture.At(column, row), wanted = expected.At(column, row);
            if (drawn != wanted && ++count <= 40)
                text << "  " << column << "," << row << ": " << Hex(drawn) << " instead of " << Hex(wanted) << "\n";
        }
    text << count << " pixels differ";
    return text;
}

using ReferencePicture = RunningProgram;

// How far a pixel's centre lies from the segment between two corners.
double DistanceToEdge(std::pair<int, int> pixel, scene::Point a, scene::Point b)
{
    const double x = pixel.first + 0.5, y = pixel.second + 0.5;
    const double dx = b.column - a.column, dy = b.row - a.row;
    const double along = std::clamp(((x - a.column) * dx + (y - a.row) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - a.column - along * dx, y - a.row - along * dy);
}

// A backend may draw other glyphs and widen slanted lines its own way, and
// nothing else: each kept difference lies in a label's box (at most 7 pixels
// a character and 16 high, from where the canvas wrote it) or within 2.5
// pixels of one of the six slanted triangle edges.
TEST_F(ReferencePicture, TheKeptDifferencesAreInLabelsOrBesideSlantedEdges)
{
    std::vector<TCanvasCall> calls;
    Draw2D->Image1->Canvas().Trace = &calls;
    Click(Control_Panel->Button1);
    Draw2D->Image1->Canvas().Trace = nullptr;
    std::vector<std::pair<scene::Point, scene::Point>> edges;
    for (const auto& corners : {scene::SourceCorners, scene::ImageCorners})
        for (int i = 0; i < 3; ++i)
            edges.push_back({corners[i], corners[(i + 1) % 3]});

    for (const char* name : {"one-click", "two-clicks"}) {
        const Differences differences = ReadDifferences(std::filesystem::path(MORVANE_REFERENCE_DIFFERENCES) /
                                                        (std::string(name) + ".differences"));
        // Named apart, as clang 14's lambdas cannot capture structured bindings.
        for (const auto& difference : differences) {
            const std::pair<int, int>& pixel = difference.first;
            const std::uint32_t colour = difference.second;
            const bool inLabel = std::any_of(calls.begin(), calls.end(), [&](const TCanvasCall& call) {
                return call.Kind == TCanvasCall::TKind::TextOut && pixel.first >= call.X &&
                       pixel.first < call.X + 7 * int(call.Text.size()) && pixel.second >= call.Y &&
                       pixel.second < call.Y + 16;
            });
            const bool besideEdge = std::any_of(edges.begin(), edges.end(), [&](const auto& edge) {
                return DistanceToEdge(pixel, edge.first, edge.second) <= 2.5;
            });
            EXPECT_TRUE(inLabel || besideEdge)
                << name << ": the kept difference at " << pixel.first << "," << pixel.second << " (" << Hex(colour)
                << ") is neither in a label nor beside a slanted edge";
        }
    }
}

TEST_F(ReferencePicture, AfterOneAndAfterTwoClicks)
{
    Click(Control_Panel->Button1);
    EXPECT_TRUE(MatchesReference(PixelsOf(Picture()), "one-click"));
    Click(Control_Panel->Button1);
    EXPECT_TRUE(MatchesReference(PixelsOf(Picture()), "two-clicks"));
}

}  // namespace
