// SPDX-License-Identifier: MIT
#pragma once
// The picture's parts as a keyboard or screen reader user explores them:
// the tree of its axes, ticks, triangles, corners and sides, each with its
// words and its box in picture pixels, made from what the drawing window
// drew, without any window.

#include "PictureDescription.h"
#include "TickScale.h"
#include "platform/Exploring.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Boxes of pixels, each kept inside a picture of Width by Height pixels: a
// box wholly outside it is empty, at its edge.
struct TPictureSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(TPictureSize, TPictureSize) = default;
};

// The pixels the canvas covers with a line from (x0, y0) to (x1, y1) and a
// pen so wide, and perhaps a pixel more on a side.
TBox LineBox(TPictureSize picture, int x0, int y0, int x1, int y1, int penWidth);
// A text's box, width by height, at (x, y).
TBox TextBox(TPictureSize picture, int x, int y, int width, int height);
// A small square centred on a corner's pixel (x, y).
TBox CornerBox(TPictureSize picture, int x, int y);
// The smallest box holding both; an empty box adds nothing.
TBox Union(TBox a, TBox b);

struct TDrawnTick {
    std::int64_t Index = 0;
    // Its mark and its label.
    TBox Box;
    friend bool operator==(const TDrawnTick&, const TDrawnTick&) = default;
};

// An axis along y = At (an x axis) or x = At (a y axis) from Min to Max.
struct TDrawnAxis {
    bool IsX = true;
    double Min = 0;
    double Max = 0;
    double At = 0;
    TRgb Colour;
    TTickScale Scale;
    TBox Line;
    std::vector<TDrawnTick> Ticks;
    // "*10" and the exponent, and on a y axis the blank under them.
    TBox Note;
};

struct TDrawnTriangle {
    TWorldPoint Corners[3];
    TRgb Colour;
    TBox CornerBoxes[3];
    // Side i runs from corner i to the next one, as drawn.
    TBox Sides[3];
};

struct TDrawnLine {
    TWorldPoint P;
    TWorldPoint Q;
    TRgb Colour;
    TBox Box;
};

using TDrawnThing = std::variant<TDrawnAxis, TDrawnTriangle, TDrawnLine>;

// The world window, as SetWorldWindow took it.
struct TWorldWindow {
    double XMin = 0;
    double XMax = 0;
    double YMin = 0;
    double YMax = 0;
    friend bool operator==(TWorldWindow, TWorldWindow) = default;
};

// What is drawn on the picture: each thing once, in the order first drawn.
class TPictureDrawing {
public:
    // Covers everything drawn before.
    void Fill();
    // The picture a drawing operation draws on; whether it changed.
    bool SetFrame(std::optional<TWorldWindow> window, TPictureSize picture);
    // Whether the parts changed: a thing drawn again adds only the pixels
    // it covers now and did not before, and beyond the first few things
    // the parts only say there is more.
    bool Add(TDrawnThing thing);

    // The overview first, then each thing, the map between the first two
    // triangles after the second; none before anything is drawn. An axis
    // or a line is worded when it is drawn or grows, a triangle here, once
    // after it was.
    TPictureParts Parts();

private:
    std::vector<std::size_t> Triangles() const;
    void MakeTriangleParts();
    TPictureParts Built() const;

    std::optional<TWorldWindow> window_;
    TPictureSize picture_;
    std::vector<TDrawnThing> drawn_;
    // Made when a thing is drawn or grows, not at every drawing operation;
    // the triangles' when a triangle is.
    std::vector<TPicturePart> ownParts_;
    struct TMapWords {
        std::string Name;
        std::string Facts;
        bool Maps = false;
    };
    std::optional<TMapWords> map_;
    // The triangles drawn or grown since their parts were last made.
    std::vector<std::size_t> staleTriangles_;
    bool more_ = false;
};
