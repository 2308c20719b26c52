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
// The same text found by trying printf's precisions one after another,
// NumberText where the library has no std::to_chars for a Double
// (Emscripten's libc++); built everywhere, so that a test holds the two
// to the same texts.
std::string SearchedNumberText(double value);

// The nearest of the sixteen basic colours of the web: (0, 160, 160) is
// teal and (160, 0, 160) purple.
std::string ColourName(std::uint8_t R, std::uint8_t G, std::uint8_t B);

// A point in world coordinates.
struct TWorldPoint {
    double X = 0;
    double Y = 0;
};

struct TRgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(TRgb, TRgb) = default;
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
    // more beyond the first few, once the text says there is more. Each is
    // worded as LineText, TriangleText, XAxisText and YAxisText word it.
    bool AddLine(TWorldPoint P, TWorldPoint Q, std::uint8_t R, std::uint8_t G, std::uint8_t B);
    bool AddTriangle(TWorldPoint V1, TWorldPoint V2, TWorldPoint V3, std::uint8_t R, std::uint8_t G, std::uint8_t B);
    bool AddXAxis(double Min, double Max, double Y, const TTickScale& scale, std::uint8_t R, std::uint8_t G,
                  std::uint8_t B);
    bool AddYAxis(double Min, double Max, double X, const TTickScale& scale, std::uint8_t R, std::uint8_t G,
                  std::uint8_t B);
    std::string Text() const;

private:
    // A thing as its numbers, so that one drawn again is known to read the
    // same without wording it: every Draw draws its four things again.
    struct TSaid {
        enum class TKind { Line, Triangle, XAxis, YAxis } Kind = TKind::Line;
        TRgb Colour;
        // A line's ends, a triangle's corners, an axis's Min, Max and place.
        double Numbers[6] = {};
        TTickScale Scale;
    };
    static bool ReadTheSame(const TSaid& a, const TSaid& b);
    static std::string Words(const TSaid& thing);
    bool Add(const TSaid& thing);

    // A colour word, not a string of its own: nothing to copy at each Fill.
    const char* background_ = "white";
    std::vector<TSaid> said_;
    // The words of said_, each worded once, when it was first drawn. Fill
    // keeps both buffers, so that a picture drawn again holds the memory it
    // held, rather than more: the drawing fuzzer runs any input again, for
    // its leak check, that ends holding more than it began with.
    std::string words_;
    bool more_ = false;
};
