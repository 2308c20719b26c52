// SPDX-License-Identifier: MIT
#include "Graph2d_2005.h"

#include "FloatMode.h"
#include "WorldMapping.h"

#include <cstdint>
#include <limits>
#include <string>

// Starts null; nothing in this file assigns it.
TDraw2D* Draw2D = nullptr;

namespace {

// The pixel some pixels from another: beyond the Integer range it is
// invalid, as for ScreenX and ScreenY, rather than wrapping round to the
// other side of the picture.
int Offset(int pixel, int by)
{
    // The sum is taken in 64 bits, where two ints always fit, so for example INT_MAX + 3 is seen
    // to be out of range and throws EInvalidOp instead of wrapping to a negative pixel.
    const std::int64_t moved = std::int64_t(pixel) + by;
    if (moved < std::numeric_limits<int>::min() || moved > std::numeric_limits<int>::max())
        throw EInvalidOp();
    return static_cast<int>(moved);
}

}  // namespace

// Counts the drawing operations under way on the window for as long as one lives: depth 1 means
// the call came from outside, and a DrawSegment that DrawTriangle or an axis makes runs at depth
// 2.
class TDraw2D::Operation {
public:
    explicit Operation(TDraw2D& window) : window_(window) { ++window_.operationDepth_; }
    ~Operation() { --window_.operationDepth_; }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    TDraw2D& window_;
};

TDraw2D::TDraw2D()
{
    SetBounds(263, 107, 508, 527);
    SetCaption("2D - Curves");
    SetColor(clWhite);
    SetFont("MS Sans Serif", 10);
    SetVisible(true);

    // Image1 sits inside Panel1; both start at 500 by 500, and SetImageSize resizes them later.
    Panel1 = AddControl<TPanel>();
    Panel1->SetBounds(0, 0, 500, 500);
    Panel1->TabOrder = 0;

    Image1 = AddControl<TImage>(Panel1);
    Image1->SetBounds(0, 0, 500, 500);
    Image1->AutoSize = true;
    Image1->SetAccessibleName("Picture");
}

// The panel and the image are never aligned to their parents, so they
// keep the place and the size given here. The bitmap always has 24-bit colour.
void TDraw2D::SetImageSize(int Width, int Height)
{
    Panel1->SetWidth(Width);
    Panel1->SetHeight(Height);
    // The bitmap is resized before PictureSize is read, since PictureSize takes its numbers from
    // the bitmap; SetFrame then cuts the kept boxes to the new size.
    TBitmap& bitmap = Image1->Picture.Bitmap();
    bitmap.SetWidth(Width);
    bitmap.SetHeight(Height);
    Image1->SetWidth(Width);
    Image1->SetHeight(Height);
    if (drawing_.SetFrame(worldWindow_, PictureSize()))
        Image1->SetParts(drawing_.Parts());
    SetVisible(true);
}

// Each quantity is stored as soon as it is computed: when a division fails,
// those before it keep their new values and the rest their old ones.
void TDraw2D::SetWorldWindow(double xMin, double xMax, double yMin, double yMax)
{
    // Half set, the mapping is no world window.
    worldWindow_.reset();
    // If a scale or offset throws, worldWindow_ stays empty, so the parts never report the old
    // range beside a half-new mapping.
    ScaleX = MapScale(Image1->Width(), xMin, xMax);
    ScaleY = MapScale(Image1->Height(), yMin, yMax);
    OffsetX = MapOffsetX(xMin, ScaleX);
    OffsetY = MapOffsetY(yMax, ScaleY);
    // Only reached when all four quantities were computed.
    worldWindow_ = TWorldWindow{xMin, xMax, yMin, yMax};
}

// Uses whatever SetWorldWindow last stored; before any call all four are 0.
int TDraw2D::ScreenX(double X) const { return MapColumn(ScaleX, OffsetX, X); }

int TDraw2D::ScreenY(double Y) const { return MapRow(ScaleY, OffsetY, Y); }

void TDraw2D::FillBackground(Byte R, Byte G, Byte B)
{
    // Pen and brush take one colour so the rectangle's border matches its inside.
    const TColor colour = PackColor(R, G, B);
    Canvas().Pen.Color = colour;
    Canvas().Brush.Color = colour;
    Canvas().Rectangle(0, 0, Image1->Width(), Image1->Height());
    // The description and the parts are both reset, so the text reads "Empty <colour> picture."
    // and the image is handed no parts.
    description_.Fill(R, G, B);
    PublishDescription();
    drawing_.Fill();
    Image1->SetParts({});
}

void TDraw2D::Described(bool changed)
{
    // Re-publishing only on change keeps a repeated Draw from resetting the accessible
    // description.
    if (changed)
        PublishDescription();
}

void TDraw2D::PublishDescription() { Image1->SetAccessibleDescription(description_.Text()); }

void TDraw2D::Drew(TDrawnThing thing)
{
    // SetFrame runs first so the kept boxes match the current size. Add stands left of the || so
    // it runs even when the frame moved.
    const bool moved = drawing_.SetFrame(worldWindow_, PictureSize());
    if (drawing_.Add(std::move(thing)) || moved)
        Image1->SetParts(drawing_.Parts());
}

TBox TDraw2D::WriteText(int x, int y, const std::string& text)
{
    const TPoint extent = Canvas().TextOut(x, y, text);
    return TextBox(PictureSize(), x, y, extent.X, extent.Y);
}

void TDraw2D::DrawSegment(TVertex P, TVertex Q, Byte R, Byte G, Byte B)
{
    // Constructed before anything else, so this call is counted in operationDepth_.
    const Operation operation(*this);
    Canvas().Pen.Color = PackColor(R, G, B);
    Canvas().MoveTo(ScreenX(P.X), ScreenY(P.Y));
    // The pen position is read back after each move, so the box uses the canvas's own pixel ends.
    const TPoint from = Canvas().PenPos();
    Canvas().LineTo(ScreenX(Q.X), ScreenY(Q.Y));
    const TPoint to = Canvas().PenPos();
    // Set on every call, nested ones too, so a caller reads the box of the segment just stroked.
    stroked_ = LineBox(PictureSize(), from.X, from.Y, to.X, to.Y, Canvas().Pen.Width);
    // The sides of triangles and the lines of axes go unsaid, and unwritten:
    // each Draw strokes eight of them.
    if (operationDepth_ == 1) {
        Described(description_.AddLine({P.X, P.Y}, {Q.X, Q.Y}, R, G, B));
        Drew(TDrawnLine{{P.X, P.Y}, {Q.X, Q.Y}, {R, G, B}, stroked_});
    }
}

void TDraw2D::HorizontalLine(double X1, double X2, double Y, Byte R, Byte G, Byte B)
{
    DrawSegment({X1, Y}, {X2, Y}, R, G, B);
}

void TDraw2D::VerticalLine(double Y1, double Y2, double X, Byte R, Byte G, Byte B)
{
    DrawSegment({X, Y1}, {X, Y2}, R, G, B);
}

void TDraw2D::DrawTriangle(TVertex V1, TVertex V2, TVertex V3, Byte R, Byte G, Byte B)
{
    const Operation operation(*this);
    // Sides and CornerBoxes start empty and are filled from stroked_ after each side is drawn.
    TDrawnTriangle triangle{{{V1.X, V1.Y}, {V2.X, V2.Y}, {V3.X, V3.Y}}, {R, G, B}, {}, {}};
    DrawSegment(V1, V2, R, G, B);
    triangle.Sides[0] = stroked_;
    DrawSegment(V2, V3, R, G, B);
    triangle.Sides[1] = stroked_;
    DrawSegment(V3, V1, R, G, B);
    triangle.Sides[2] = stroked_;
    // The triangle is described once, here, after its three nested sides added nothing.
    Described(description_.AddTriangle({V1.X, V1.Y}, {V2.X, V2.Y}, {V3.X, V3.Y}, R, G, B));
    // Each corner gets a square reaching CornerReach pixels each way from its screen pixel, cut to
    // the picture.
    for (int i = 0; i < 3; ++i)
        triangle.CornerBoxes[i] = CornerBox(PictureSize(), ScreenX(triangle.Corners[i].X),
                                            ScreenY(triangle.Corners[i].Y));
    Drew(std::move(triangle));
}

void TDraw2D::SetAxisColours(Byte R, Byte G, Byte B)
{
    // The font colour is set too, so tick labels and the note match the axis.
    Canvas().Font.Color = PackColor(R, G, B);
    Canvas().Pen.Color = PackColor(R, G, B);
}

void TDraw2D::DrawXAxis(double Min, double Max, double Y, Byte R, Byte G, Byte B)
{
    const Operation operation(*this);
    HorizontalLine(Min, Max, Y, R, G, B);
    TDrawnAxis axis{true, Min, Max, Y, {R, G, B}, {}, stroked_, {}, {}};
    SetAxisColours(R, G, B);
    const TTickScale scale = DecimalTicks(Min, Max);
    const int row = ScreenY(Y);
    // Counted in 64 bits so Last - First + 1 cannot overflow; First = -5, Last = 5 reserves 11.
    axis.Ticks.reserve(std::size_t(std::int64_t(scale.Last) - scale.First + 1));
    for (std::int64_t k = scale.First; k <= scale.Last; ++k) {
        const int column = ScreenX(TickCoordinate(k, scale.Step));
        // Each mark runs from 3 rows above the axis to 3 below; its label starts 3 columns right
        // and 5 rows down.
        Canvas().MoveTo(column, Offset(row, -3));
        Canvas().LineTo(column, Offset(row, 3));
        const TBox label = WriteText(Offset(column, 3), Offset(row, 5), std::to_string(k));
        // Each Offset above returned, so these sums fit.
        axis.Ticks.push_back(
            {k, Union(LineBox(PictureSize(), column, row - 3, column, row + 3, Canvas().Pen.Width), label)});
    }
    const int end = ScreenX(Max);
    // "*10" ends up 40 columns left of the axis end; the exponent sits 20 left and 4 rows higher
    // than it.
    const TBox times = WriteText(Offset(end, -40), Offset(row, 5), "*10");
    axis.Note = Union(times, WriteText(Offset(end, -20), Offset(row, 1), std::to_string(scale.Exponent)));
    Described(description_.AddXAxis(Min, Max, Y, scale, R, G, B));
    axis.Scale = scale;
    Drew(std::move(axis));
}

void TDraw2D::DrawYAxis(double Min, double Max, double X, Byte R, Byte G, Byte B)
{
    const Operation operation(*this);
    VerticalLine(Min, Max, X, R, G, B);
    TDrawnAxis axis{false, Min, Max, X, {R, G, B}, {}, stroked_, {}, {}};
    SetAxisColours(R, G, B);
    const TTickScale scale = DecimalTicks(Min, Max);
    const int column = ScreenX(X);
    axis.Ticks.reserve(std::size_t(std::int64_t(scale.Last) - scale.First + 1));
    for (std::int64_t k = scale.First; k <= scale.Last; ++k) {
        const int row = ScreenY(TickCoordinate(k, scale.Step));
        // Marks run 3 columns either side of the axis; labels are placed 25 columns left and 15
        // rows up.
        Canvas().MoveTo(Offset(column, -3), row);
        Canvas().LineTo(Offset(column, 3), row);
        const TBox label = WriteText(Offset(column, -25), Offset(row, -15), std::to_string(k));
        // Each Offset above returned, so these sums fit.
        axis.Ticks.push_back(
            {k, Union(LineBox(PictureSize(), column - 3, row, column + 3, row, Canvas().Pen.Width), label)});
    }
    const int end = ScreenY(Max);
    // The spaces blank the note's place before "*10" is written over it.
    const TBox blank = WriteText(Offset(column, 5), Offset(end, 10), "    ");
    const TBox times = WriteText(Offset(column, 5), Offset(end, 10), "*10");
    axis.Note = Union(Union(blank, times),
                      WriteText(Offset(column, 25), Offset(end, 3), std::to_string(scale.Exponent)));
    // The description stores the tick scale along with the axis, so a redraw with other labels
    // reads as a new thing.
    Described(description_.AddYAxis(Min, Max, X, scale, R, G, B));
    axis.Scale = scale;
    Drew(std::move(axis));
}
