// SPDX-License-Identifier: MIT
#pragma once
// The picture's text alternative, in the words and numbers a listener
// knows, without any window: the drawing window says by it what it drew.

#include "TickScale.h"

#include <cstdint>
#include <string>
#include <vector>

// The shortest text that reads back as the same Double, in the form
// std::to_chars gives it: "4", "-1", "2.5", "0.001", "1e-07", "1e+31".
std::string NumberText(double value);

// The nearest of the sixteen basic colours of the web: (0, 160, 160) is
// teal and (160, 0, 160) purple.
std::string ColourName(std::uint8_t R, std::uint8_t G, std::uint8_t B);

// A point in world coordinates.
struct TWorldPoint {
    double X = 0;
    double Y = 0;
};

// "(4, 1)": the point's coordinates in NumberText's form.
std::string PointText(TWorldPoint P);

std::string LineText(TWorldPoint P, TWorldPoint Q, std::uint8_t R, std::uint8_t G, std::uint8_t B);
std::string TriangleText(TWorldPoint V1, TWorldPoint V2, TWorldPoint V3, std::uint8_t R, std::uint8_t G,
                         std::uint8_t B);
// An axis as a listener needs it: where it runs, its labels and what they
// count.
std::string XAxisText(double Min, double Max, double Y, const TTickScale& scale, std::uint8_t R, std::uint8_t G,
                      std::uint8_t B);
std::string YAxisText(double Min, double Max, double X, const TTickScale& scale, std::uint8_t R, std::uint8_t G,
                      std::uint8_t B);

// What the picture shows: its background, or what was drawn on it, each
// thing once and in the order drawn.
class TPictureDescription {
public:
    // Covers everything drawn before.
    void Fill(std::uint8_t R, std::uint8_t G, std::uint8_t B);
    // Whether the text changed: a thing said already adds nothing, nor does
    // more beyond the first few, once the text says there is more.
    bool Add(const std::string& what);
    std::string Text() const;

private:
    std::string background_ = "white";
    std::vector<std::string> drawn_;
    bool more_ = false;
};
