// SPDX-License-Identifier: MIT
#pragma once
// The drawing window: one picture, on which it draws in world coordinates.

#include "PictureDescription.h"
#include "PictureParts.h"
#include "TickScale.h"
#include "platform/Forms.h"

#include <optional>
#include <string>

// A point of the plane; W is a homogeneous weight that nothing draws with.
struct TVertex {
    double X = 0;
    double Y = 0;
    double W = 0;
};

class TDraw2D : public TForm {
public:
    TDraw2D();

    TPanel* Panel1;
    TImage* Image1;

    // The world-to-pixel mapping, set by SetWorldWindow.
    double ScaleX = 0;
    double ScaleY = 0;
    double OffsetX = 0;
    double OffsetY = 0;

    // The scene, stored here by the Draw command and read back by it.
    TVertex P1, P2, P3;
    TVertex Q1, Q2, Q3;
    double XMin = 0, XMax = 0;
    double YMin = 0, YMax = 0;
    Byte Red = 0, Green = 0, Blue = 0;

    // Sizes the panel, the image and its 24-bit bitmap, and shows the window.
    void SetImageSize(int Width, int Height);
    // Maps x from xMin to xMax onto the picture's columns and y from yMax
    // down to yMin onto its rows.
    void SetWorldWindow(double xMin, double xMax, double yMin, double yMax);
    int ScreenX(double X) const;
    int ScreenY(double Y) const;
    void FillBackground(Byte R, Byte G, Byte B);

    void DrawSegment(TVertex P, TVertex Q, Byte R, Byte G, Byte B);
    void HorizontalLine(double X1, double X2, double Y, Byte R, Byte G, Byte B);
    void VerticalLine(double Y1, double Y2, double X, Byte R, Byte G, Byte B);
    void DrawTriangle(TVertex V1, TVertex V2, TVertex V3, Byte R, Byte G, Byte B);

    // Axes with a mark and an index label at every tick and, at the far
    // end, the note "*10" with the exponent of the labels.
    void DrawXAxis(double Min, double Max, double Y, Byte R, Byte G, Byte B);
    void DrawYAxis(double Min, double Max, double X, Byte R, Byte G, Byte B);

private:
    TCanvas& Canvas() { return Image1->Canvas(); }
    void SetAxisColours(Byte R, Byte G, Byte B);

    // The picture's text alternative, Image1's description: what each
    // drawing operation drew, in world coordinates, each thing once. An
    // operation that another one calls (a triangle's sides) adds nothing.
    class Operation;
    // Publishes the description when the drawing operation changed it.
    void Described(bool changed);
    void PublishDescription();
    int operationDepth_ = 0;
    TPictureDescription description_;

    // The picture's parts, for exploring it: each thing drawn once, with
    // the boxes of its pixels, handed to Image1 when they change.
    void Drew(TDrawnThing thing);
    TPictureSize PictureSize() { return {Image1->Picture.Bitmap().Width(), Image1->Picture.Bitmap().Height()}; }
    // Writes the text at (x, y); the pixels of its box.
    TBox WriteText(int x, int y, const std::string& text);
    // The pixels of the segment DrawSegment drew last.
    TBox stroked_;
    std::optional<TWorldWindow> worldWindow_;
    TPictureDrawing drawing_;
};

extern TDraw2D* Draw2D;
