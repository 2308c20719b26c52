// SPDX-License-Identifier: MIT
#include "PictureParts.h"

#include "FloatMode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

namespace {

// Beyond this many things the parts only say there is more: each one costs
// the tree a rebuild, and a student explores them one by one.
constexpr std::size_t MaxListed = 32;

// A corner's square reaches this many pixels each way from its pixel,
// enough to show where two 2-pixel sides meet.
constexpr int CornerReach = 3;

// In 64 bits, so that a pen or a label beyond the Integer range's end
// neither wraps nor overflows before the box is cut to the picture.
TBox Cut(TPictureSize picture, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    auto within = [](std::int64_t value, int end) { return int(std::clamp<std::int64_t>(value, 0, std::max(end, 0))); };
    return {within(left, picture.Width), within(top, picture.Height), within(right, picture.Width),
            within(bottom, picture.Height)};
}

// After the picture is made smaller, its parts reach no further than it.
void CutToPicture(TPictureParts& parts, TPictureSize picture)
{
    for (TPicturePart& part : parts) {
        part.Box = Cut(picture, part.Box.Left, part.Box.Top, part.Box.Right, part.Box.Bottom);
        CutToPicture(part.Children, picture);
    }
}

TBox WholePicture(TPictureSize picture) { return Cut(picture, 0, 0, picture.Width, picture.Height); }

// What stays of a thing's pixels once the picture is made smaller, so that
// drawing it again where the picture has grown back is seen to add pixels.
void CutToPicture(TDrawnThing& thing, TPictureSize picture)
{
    const auto cut = [picture](TBox& box) { box = Cut(picture, box.Left, box.Top, box.Right, box.Bottom); };
    if (auto* axis = std::get_if<TDrawnAxis>(&thing)) {
        cut(axis->Line);
        cut(axis->Note);
        for (TDrawnTick& tick : axis->Ticks)
            cut(tick.Box);
    } else if (auto* triangle = std::get_if<TDrawnTriangle>(&thing)) {
        for (int i = 0; i < 3; ++i) {
            cut(triangle->CornerBoxes[i]);
            cut(triangle->Sides[i]);
        }
    } else if (auto* line = std::get_if<TDrawnLine>(&thing)) {
        cut(line->Box);
    }
}

bool IsEmpty(TBox box) { return box.Left >= box.Right || box.Top >= box.Bottom; }

// --- Numbers in words ---

// A measure (an angle, a length, a ratio) to two decimals at most; a tiny or
// huge one with all its digits.
std::string Rounded(double value)
{
    if (!std::isfinite(value))
        return "too large to say";
    if (value == 0)
        return "0";
    const double hundredths = std::round(value * 100);
    if (std::abs(value) < 1e15 && hundredths != 0)
        return NumberText(hundredths / 100);
    return NumberText(value);
}

// "3 times as large", of a size compared with another.
std::string Ratio(double times, const std::string& measure)
{
    if (std::isinf(times))
        return "more times as " + measure + " than a number can say";
    if (times == 0)
        return "as " + measure + " only by a part too small to say";
    return Rounded(times) + " times as " + measure;
}

std::string Counted(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

std::string Capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::string ColourOf(TRgb colour) { return ColourName(colour.R, colour.G, colour.B); }

// --- Geometry ---

bool SamePoint(TWorldPoint a, TWorldPoint b) { return a.X == b.X && a.Y == b.Y; }

bool IsZero(Extended value) { return !(value < 0) && !(value > 0); }

int Sign(Extended value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// (b - a) x (c - a): twice the signed area, positive counterclockwise with
// y upwards. Exact enough in Extended for any two Doubles' products.
Extended Turn(TWorldPoint a, TWorldPoint b, TWorldPoint c)
{
    return (Extended(b.X) - a.X) * (Extended(c.Y) - a.Y) - (Extended(b.Y) - a.Y) * (Extended(c.X) - a.X);
}

// From a to b, as a vector of at most 1 in its larger part times 2 to the
// power Exponent, so that neither a difference beyond the largest Double
// nor a tiny one loses its direction.
struct TScaledVector {
    double X = 0;
    double Y = 0;
    int Exponent = 0;
};

std::optional<TScaledVector> Between(TWorldPoint a, TWorldPoint b)
{
    TScaledVector v{b.X - a.X, b.Y - a.Y, 0};
    if (!std::isfinite(v.X) || !std::isfinite(v.Y))
        v = {b.X / 2 - a.X / 2, b.Y / 2 - a.Y / 2, 1};
    const double larger = std::max(std::abs(v.X), std::abs(v.Y));
    if (!std::isfinite(larger) || larger == 0)
        return std::nullopt;
    int exponent = 0;
    std::frexp(larger, &exponent);
    return TScaledVector{std::ldexp(v.X, -exponent), std::ldexp(v.Y, -exponent), v.Exponent + exponent};
}

double Length(const TScaledVector& v) { return std::ldexp(std::hypot(v.X, v.Y), v.Exponent); }

// How many times longer the second is.
double LengthRatio(const TScaledVector& from, const TScaledVector& to)
{
    return std::ldexp(std::hypot(to.X, to.Y) / std::hypot(from.X, from.Y), to.Exponent - from.Exponent);
}

// The angle at corner b between the sides to a and to c, in degrees.
std::optional<double> AngleAt(TWorldPoint a, TWorldPoint b, TWorldPoint c)
{
    const auto u = Between(b, a), v = Between(b, c);
    if (!u || !v)
        return std::nullopt;
    const double cross = u->X * v->Y - u->Y * v->X, dot = u->X * v->X + u->Y * v->Y;
    return std::atan2(std::abs(cross), dot) * 180 / std::numbers::pi;
}

// x' = A x + B y + C, y' = D x + E y + F.
struct TAffineMap {
    Extended A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
};

// The map taking p's corners to q's in order; none where p's corners lie on
// one line.
std::optional<TAffineMap> MapBetween(const TWorldPoint (&p)[3], const TWorldPoint (&q)[3])
{
    const Extended ux = Extended(p[1].X) - p[0].X, uy = Extended(p[1].Y) - p[0].Y;
    const Extended vx = Extended(p[2].X) - p[0].X, vy = Extended(p[2].Y) - p[0].Y;
    const Extended determinant = ux * vy - uy * vx;
    if (IsZero(determinant))
        return std::nullopt;
    const Extended sx = Extended(q[1].X) - q[0].X, sy = Extended(q[1].Y) - q[0].Y;
    const Extended tx = Extended(q[2].X) - q[0].X, ty = Extended(q[2].Y) - q[0].Y;
    TAffineMap map;
    map.A = (sx * vy - tx * uy) / determinant;
    map.B = (tx * ux - sx * vx) / determinant;
    map.D = (sy * vy - ty * uy) / determinant;
    map.E = (ty * ux - sy * vx) / determinant;
    map.C = Extended(q[0].X) - map.A * p[0].X - map.B * p[0].Y;
    map.F = Extended(q[0].Y) - map.D * p[0].X - map.E * p[0].Y;
    return map;
}

// "-2x + y + 6".
std::string Formula(double x, double y, double constant)
{
    std::string text;
    for (const auto& [coefficient, name] : {std::pair{x, "x"}, std::pair{y, "y"}, std::pair{constant, ""}}) {
        if (coefficient == 0)
            continue;
        text += text.empty() ? (coefficient < 0 ? "-" : "") : (coefficient < 0 ? " - " : " + ");
        const double size = std::abs(coefficient);
        text += (size == 1 && *name ? "" : NumberText(size)) + name;
    }
    return text.empty() ? "0" : text;
}

// Where the segment from a to b and the one from c to d meet, if they meet
// in one point.
std::optional<TWorldPoint> Crossing(TWorldPoint a, TWorldPoint b, TWorldPoint c, TWorldPoint d)
{
    const Extended rx = Extended(b.X) - a.X, ry = Extended(b.Y) - a.Y;
    const Extended sx = Extended(d.X) - c.X, sy = Extended(d.Y) - c.Y;
    const Extended across = rx * sy - ry * sx;
    if (IsZero(across))
        return std::nullopt;
    const Extended qx = Extended(c.X) - a.X, qy = Extended(c.Y) - a.Y;
    const Extended t = (qx * sy - qy * sx) / across, u = (qx * ry - qy * rx) / across;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return std::nullopt;
    return TWorldPoint{(Extended(a.X) + t * rx).ToDouble(), (Extended(a.Y) + t * ry).ToDouble()};
}

// --- The parts ---

TPicturePart Part(std::string name, std::string facts, TBox box)
{
    return {std::move(name), std::move(facts), box, {}, {}};
}

std::string SideName(const TWorldPoint (&corners)[3], int side)
{
    return "side from " + PointText(corners[side]) + " to " + PointText(corners[(side + 1) % 3]);
}

std::string AngleFacts(const TWorldPoint (&v)[3], int corner)
{
    const TWorldPoint before = v[(corner + 2) % 3], at = v[corner], after = v[(corner + 1) % 3];
    if (SamePoint(before, at) || SamePoint(after, at))
        return "No angle: another corner is at the same place.";
    const auto angle = AngleAt(before, at, after);
    return angle ? "Angle " + Rounded(*angle) + " degrees." : "Its angle cannot be measured.";
}

std::string LengthFacts(TWorldPoint a, TWorldPoint b)
{
    if (SamePoint(a, b))
        return "Length 0.";
    const auto span = Between(a, b);
    return span ? "Length " + Rounded(Length(*span)) + "." : "Its length cannot be measured.";
}

// Where label k stands: k times 10 to the power of the labels, as the label
// means it, not the Double a few units above it that the mark is drawn at.
std::string TickPlace(std::int64_t index, int exponent)
{
    // No decimal point, so that no locale reads it otherwise.
    const std::string text = std::to_string(index) + "e" + std::to_string(exponent);
    return NumberText(std::strtod(text.c_str(), nullptr));
}

TPicturePart AxisPart(const TDrawnAxis& axis)
{
    const char* along = axis.IsX ? "x" : "y";
    const char* across = axis.IsX ? "y" : "x";
    const std::string power = std::to_string(axis.Scale.Exponent);
    TPicturePart part = Part(std::string(along) + " axis",
                             Capitalised(ColourOf(axis.Colour)) + ", along " + across + " = " + NumberText(axis.At) +
                                 " from " + NumberText(axis.Min) + " to " + NumberText(axis.Max) + ", labels " +
                                 std::to_string(axis.Scale.First) + " to " + std::to_string(axis.Scale.Last) +
                                 " times 10 to the power " + power + ". " +
                                 Capitalised(Counted(axis.Ticks.size(), "tick", "ticks")) + " and the scale note.",
                             Union(axis.Line, axis.Note));
    for (const TDrawnTick& tick : axis.Ticks) {
        part.Children.push_back(Part("tick " + std::to_string(tick.Index),
                                     "Label " + std::to_string(tick.Index) + " at " + along + " = " +
                                         TickPlace(tick.Index, axis.Scale.Exponent) + ".",
                                     tick.Box));
        part.Box = Union(part.Box, tick.Box);
    }
    part.Children.push_back(
        Part("scale note",
             "\"*10\" and " + power + ": each label times 10 to the power " + power + " is its place on the axis.",
             axis.Note));
    return part;
}

TPicturePart LinePart(const TDrawnLine& line)
{
    return Part(ColourOf(line.Colour) + " line",
                "From " + PointText(line.P) + " to " + PointText(line.Q) + ". " + LengthFacts(line.P, line.Q),
                line.Box);
}

// A computed number as a Double, or why it is none.
std::string Measured(Extended value)
{
    if (IsZero(value))
        return "0";
    try {
        const double rounded = value.ToDouble();
        return rounded == 0 ? "too small to say" : NumberText(rounded);
    } catch (const EOverflow&) {
        return "too large to say";
    }
}

// Half the turn.
std::string AreaText(Extended turn) { return Measured((turn < 0 ? -turn : turn) / 2); }

std::string TriangleFacts(const TDrawnTriangle& triangle)
{
    const TWorldPoint(&v)[3] = triangle.Corners;
    std::string text = Capitalised(ColourOf(triangle.Colour)) + ", corners " + PointText(v[0]) + ", " +
                       PointText(v[1]) + ", " + PointText(v[2]) + " in the order drawn";
    try {
        const Extended turn = Turn(v[0], v[1], v[2]);
        if (IsZero(turn))
            text += "; the corners lie on one line, area 0.";
        else
            text += std::string(", ") + (turn > 0 ? "counterclockwise" : "clockwise") + ", area " + AreaText(turn) +
                    ".";
    } catch (const EMathError&) {
        text += "; its area cannot be measured.";
    }
    return text + " 3 corners and 3 sides.";
}

// The words for the first two triangles drawn and the map between them.
class TTrianglePair {
public:
    TTrianglePair(const TDrawnTriangle& first, const TDrawnTriangle& second)
        : triangles_{&first, &second}, sameColour_(ColourOf(first.Colour) == ColourOf(second.Colour))
    {
        for (int i = 0; i < 2; ++i)
            names_[i] = "the " + (sameColour_ ? std::string(i == 0 ? "first" : "second") : ColourOf(Of(i).Colour)) +
                        " triangle";
        try {
            map_ = MapBetween(first.Corners, second.Corners);
            if (map_)
                coefficients_ = {map_->A.ToDouble(), map_->B.ToDouble(), map_->C.ToDouble(),
                                 map_->D.ToDouble(), map_->E.ToDouble(), map_->F.ToDouble()};
        } catch (const EMathError&) {
            map_.reset();
            unsolvable_ = true;
        }
    }

    // Whether the corners and sides of one go to those of the other.
    bool Maps() const { return map_.has_value(); }

    std::string MapName() const
    {
        return "map from " + names_[0] + " to the " + (sameColour_ ? "second" : ColourOf(Of(1).Colour) + " one");
    }

    std::string MapFacts() const
    {
        if (unsolvable_)
            return "It cannot be worked out in these numbers.";
        if (!map_)
            return Capitalised(names_[0]) + "'s corners lie on one line; there is no map.";
        const auto [a, b, c, d, e, f] = coefficients_;
        std::string text = "x' = " + Formula(a, b, c) + ", y' = " + Formula(d, e, f) + ".";
        try {
            const Extended determinant = map_->A * map_->E - map_->B * map_->D;
            text += " Determinant " + Measured(determinant) + ". Areas " + Area(0) + " and " + Area(1);
            if (IsZero(determinant))
                text += ": the image is flat, on one line.";
            else
                text += ": the image is " + Ratio(std::abs(determinant.ToDouble()), "large") + ". " +
                        (determinant < 0 ? "Orientation reversed." : "Orientation kept.");
            text += " " + FixedPoint();
        } catch (const EMathError&) {
            text += " Its determinant cannot be worked out in these numbers.";
        }
        const TWorldPoint(&p)[3] = Of(0).Corners;
        const TWorldPoint(&q)[3] = Of(1).Corners;
        return text + " Corners " +
               Listed({PointText(p[0]) + " to " + PointText(q[0]), PointText(p[1]) + " to " + PointText(q[1]),
                       PointText(p[2]) + " to " + PointText(q[2])}) +
               ".";
    }

    // What a corner of triangle i (0 or 1) of the pair has to do with the other.
    std::string CornerRelation(int i, int corner) const
    {
        const int other = 1 - i;
        std::string text;
        if (Maps())
            text += std::string(" ") + (i == 0 ? "Goes to" : "Comes from") + " corner " +
                    PointText(Of(other).Corners[corner]) + " of " + names_[other] + ".";
        return text + Inside(Of(i).Corners[corner], other);
    }

    std::string SideRelation(int i, int side) const
    {
        const TWorldPoint(&v)[3] = Of(i).Corners;
        const auto span = Between(v[side], v[(side + 1) % 3]);
        const int other = 1 - i;
        std::string text;
        if (Maps()) {
            const auto partner = Between(Of(other).Corners[side], Of(other).Corners[(side + 1) % 3]);
            text += std::string(" ") + (i == 0 ? "Goes to" : "Comes from") + " the " +
                    SideName(Of(other).Corners, side) + " of " + names_[other] +
                    (span && partner ? ", " + Ratio(LengthRatio(*span, *partner), "long") + "."
                                     : ", and one of the two has no length.");
        }
        return text + " " + Crossings(v[side], v[(side + 1) % 3], other);
    }

private:
    const TDrawnTriangle& Of(int i) const { return *triangles_[i]; }

    std::string Area(int i) const
    {
        const TWorldPoint(&v)[3] = Of(i).Corners;
        return AreaText(Turn(v[0], v[1], v[2]));
    }

    std::string FixedPoint() const
    {
        // (A - 1) x + B y = -C, D x + (E - 1) y = -F.
        const Extended a = map_->A - 1, e = map_->E - 1;
        const Extended determinant = a * e - map_->B * map_->D;
        if (IsZero(determinant))
            return "No single fixed point.";
        const Extended x = (map_->B * map_->F - map_->C * e) / determinant;
        const Extended y = (map_->D * map_->C - a * map_->F) / determinant;
        return "Fixed point " + PointText({x.ToDouble(), y.ToDouble()}) + ".";
    }

    std::string Inside(TWorldPoint point, int other) const
    {
        const TWorldPoint(&q)[3] = Of(other).Corners;
        try {
            if (IsZero(Turn(q[0], q[1], q[2])))
                return "";
            int signs[3];
            for (int side = 0; side < 3; ++side)
                signs[side] = Sign(Turn(q[side], q[(side + 1) % 3], point));
            const bool positive = std::all_of(std::begin(signs), std::end(signs), [](int s) { return s >= 0; });
            const bool negative = std::all_of(std::begin(signs), std::end(signs), [](int s) { return s <= 0; });
            if (!positive && !negative)
                return " Outside " + names_[other] + ".";
            const bool onSide = std::any_of(std::begin(signs), std::end(signs), [](int s) { return s == 0; });
            return (onSide ? " On a side of " : " Inside ") + names_[other] + ".";
        } catch (const EMathError&) {
            return "";
        }
    }

    std::string Crossings(TWorldPoint a, TWorldPoint b, int other) const
    {
        const TWorldPoint(&q)[3] = Of(other).Corners;
        std::vector<TWorldPoint> points;
        for (int side = 0; side < 3; ++side) {
            try {
                const auto point = Crossing(a, b, q[side], q[(side + 1) % 3]);
                // Through a corner of the other, two of its sides meet it at one point.
                if (point && std::none_of(points.begin(), points.end(),
                                          [&](TWorldPoint seen) { return seen.X == point->X && seen.Y == point->Y; }))
                    points.push_back(*point);
            } catch (const EMathError&) {
            }
        }
        if (points.empty())
            return "No side of " + names_[other] + " crosses it.";
        std::vector<std::string> places;
        for (const TWorldPoint point : points)
            places.push_back("(" + Rounded(point.X) + ", " + Rounded(point.Y) + ")");
        return Capitalised(names_[other]) + "'s sides cross it at " + Listed(places) + ".";
    }

    const TDrawnTriangle* triangles_[2];
    bool sameColour_;
    std::string names_[2];
    std::optional<TAffineMap> map_;
    // The map's, as Doubles.
    struct {
        double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    } coefficients_;
    bool unsolvable_ = false;
};

TPicturePart TrianglePart(const TDrawnTriangle& triangle, const TTrianglePair* pair, int inPair)
{
    TPicturePart part = Part(ColourOf(triangle.Colour) + " triangle", TriangleFacts(triangle), {});
    const TWorldPoint(&v)[3] = triangle.Corners;
    for (int corner = 0; corner < 3; ++corner)
        part.Children.push_back(Part("corner " + PointText(v[corner]),
                                     AngleFacts(v, corner) + (pair ? pair->CornerRelation(inPair, corner) : ""),
                                     triangle.CornerBoxes[corner]));
    for (int side = 0; side < 3; ++side) {
        part.Children.push_back(Part(
            SideName(v, side), LengthFacts(v[side], v[(side + 1) % 3]) + (pair ? pair->SideRelation(inPair, side) : ""),
            triangle.Sides[side]));
        part.Box = Union(part.Box, triangle.Sides[side]);
    }
    return part;
}

// The box grows to hold what is drawn again; whether it grew.
bool Grew(TBox& kept, TBox drawn)
{
    const TBox merged = Union(kept, drawn);
    const bool grew = !(merged == kept);
    kept = merged;
    return grew;
}

// None where the two are different things; else whether the kept one's
// pixels grew.
std::optional<bool> Merged(TDrawnAxis& kept, const TDrawnAxis& drawn)
{
    if (kept.IsX != drawn.IsX || kept.Min != drawn.Min || kept.Max != drawn.Max || kept.At != drawn.At ||
        !(kept.Colour == drawn.Colour) || kept.Ticks.size() != drawn.Ticks.size())
        return std::nullopt;
    bool grew = Grew(kept.Line, drawn.Line);
    grew |= Grew(kept.Note, drawn.Note);
    for (std::size_t i = 0; i < kept.Ticks.size(); ++i)
        grew |= Grew(kept.Ticks[i].Box, drawn.Ticks[i].Box);
    return grew;
}

std::optional<bool> Merged(TDrawnTriangle& kept, const TDrawnTriangle& drawn)
{
    for (int i = 0; i < 3; ++i)
        if (!SamePoint(kept.Corners[i], drawn.Corners[i]))
            return std::nullopt;
    if (!(kept.Colour == drawn.Colour))
        return std::nullopt;
    bool grew = false;
    for (int i = 0; i < 3; ++i) {
        grew |= Grew(kept.CornerBoxes[i], drawn.CornerBoxes[i]);
        grew |= Grew(kept.Sides[i], drawn.Sides[i]);
    }
    return grew;
}

std::optional<bool> Merged(TDrawnLine& kept, const TDrawnLine& drawn)
{
    if (!SamePoint(kept.P, drawn.P) || !SamePoint(kept.Q, drawn.Q) || !(kept.Colour == drawn.Colour))
        return std::nullopt;
    return Grew(kept.Box, drawn.Box);
}

// An axis's or a line's words, which depend on it alone; a triangle's
// depend on the other triangle too, and are made with it.
TPicturePart OwnPart(const TDrawnThing& thing)
{
    if (const auto* axis = std::get_if<TDrawnAxis>(&thing))
        return AxisPart(*axis);
    if (const auto* line = std::get_if<TDrawnLine>(&thing))
        return LinePart(*line);
    return {};
}

std::string WindowFacts(const std::optional<TWorldWindow>& window)
{
    if (!window)
        return "No world window is set.";
    return "The world window: x from " + NumberText(window->XMin) + " to " + NumberText(window->XMax) + ", y from " +
           NumberText(window->YMin) + " to " + NumberText(window->YMax) + ".";
}

}  // namespace

TBox LineBox(TPictureSize picture, int x0, int y0, int x1, int y1, int penWidth)
{
    const std::int64_t left = std::min(x0, x1), right = std::max(x0, x1);
    const std::int64_t top = std::min(y0, y1), bottom = std::max(y0, y1);
    const std::int64_t dx = right - left, dy = bottom - top;
    // GDI takes a slanted line's far end pixel too, where Qt and the page
    // leave it out.
    const std::int64_t farEnd = dx != 0 && dy != 0 ? 1 : 0;
    if (penWidth <= 1) {
        // Along its longer axis the canvas leaves out the far end's pixel;
        // across it, the last pixel can round to either neighbour.
        if (dx >= dy)
            return Cut(picture, left, top, right + (dx == 0 ? 1 : farEnd), bottom + 1);
        return Cut(picture, left, top, right + 1, bottom + farEnd);
    }
    const double half = penWidth / 2.0;
    // Along an axis, the pixels whose centres lie within half the pen of
    // the line, the far edge left out: a 2-pixel pen adds the row above.
    if (dx == 0 || dy == 0) {
        const std::int64_t before = std::int64_t(std::ceil(-half)), after = std::int64_t(std::ceil(half));
        if (dy == 0 && dx == 0)
            return Cut(picture, left + before, top + before, left + after, top + after);
        if (dy == 0)
            return Cut(picture, left, top + before, right, top + after);
        return Cut(picture, left + before, top, left + after, bottom);
    }
    // Slanted, the pen's rectangle with its flat ends square to the line:
    // each rasteriser rounds its edges its own way, up to half a pixel out.
    const double length = std::hypot(double(dx), double(dy));
    const double acrossX = half * double(dy) / length, acrossY = half * double(dx) / length;
    return Cut(picture, std::int64_t(std::ceil(double(left) - acrossX - 0.5)),
               std::int64_t(std::ceil(double(top) - acrossY - 0.5)),
               std::int64_t(std::floor(double(right) + acrossX + 0.5)) + farEnd,
               std::int64_t(std::floor(double(bottom) + acrossY + 0.5)) + farEnd);
}

TBox TextBox(TPictureSize picture, int x, int y, int width, int height)
{
    return Cut(picture, x, y, std::int64_t(x) + width, std::int64_t(y) + height);
}

TBox CornerBox(TPictureSize picture, int x, int y)
{
    return Cut(picture, std::int64_t(x) - CornerReach, std::int64_t(y) - CornerReach, std::int64_t(x) + CornerReach + 1,
               std::int64_t(y) + CornerReach + 1);
}

TBox Union(TBox a, TBox b)
{
    if (IsEmpty(b))
        return a;
    if (IsEmpty(a))
        return b;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

void TPictureDrawing::Fill()
{
    drawn_.clear();
    ownParts_.clear();
    more_ = false;
    map_.reset();
    staleTriangles_.clear();
}

bool TPictureDrawing::SetFrame(std::optional<TWorldWindow> window, TPictureSize picture)
{
    const bool moved = !(window_ == window), resized = !(picture_ == picture);
    window_ = window;
    picture_ = picture;
    // A new size only cuts the boxes: their words stay.
    if (resized) {
        for (TDrawnThing& thing : drawn_)
            CutToPicture(thing, picture_);
        CutToPicture(ownParts_, picture_);
    }
    return moved || resized;
}

bool TPictureDrawing::Add(TDrawnThing thing)
{
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        TDrawnThing& kept = drawn_[i];
        if (kept.index() != thing.index())
            continue;
        const std::optional<bool> grew = std::visit(
            [&](auto& k) { return Merged(k, std::get<std::decay_t<decltype(k)>>(thing)); }, kept);
        if (grew && *grew) {
            ownParts_[i] = OwnPart(kept);
            if (std::holds_alternative<TDrawnTriangle>(kept))
                staleTriangles_.push_back(i);
        }
        if (grew)
            return *grew;
    }
    if (drawn_.size() < MaxListed) {
        if (std::holds_alternative<TDrawnTriangle>(thing))
            staleTriangles_.push_back(drawn_.size());
        ownParts_.push_back(OwnPart(thing));
        drawn_.push_back(std::move(thing));
        return true;
    }
    const bool changed = !more_;
    more_ = true;
    return changed;
}

TPictureParts TPictureDrawing::Parts()
{
    if (!staleTriangles_.empty()) {
        MakeTriangleParts();
        staleTriangles_.clear();
    }
    return Built();
}

// The first two triangles drawn are the pair the map takes one to the other.
std::vector<std::size_t> TPictureDrawing::Triangles() const
{
    std::vector<std::size_t> triangles;
    for (std::size_t i = 0; i < drawn_.size(); ++i)
        if (std::holds_alternative<TDrawnTriangle>(drawn_[i]))
            triangles.push_back(i);
    return triangles;
}

void TPictureDrawing::MakeTriangleParts()
{
    const std::vector<std::size_t> triangles = Triangles();
    const auto stale = [this](std::size_t i) {
        return std::find(staleTriangles_.begin(), staleTriangles_.end(), i) != staleTriangles_.end();
    };
    // Each of the pair tells of the other, and the first alone of being alone.
    const bool pairStale = stale(triangles[0]) || (triangles.size() > 1 && stale(triangles[1]));
    std::optional<TTrianglePair> pair;
    if (triangles.size() >= 2)
        pair.emplace(std::get<TDrawnTriangle>(drawn_[triangles[0]]), std::get<TDrawnTriangle>(drawn_[triangles[1]]));
    for (std::size_t i : triangles) {
        const bool inFirstTwo = i == triangles[0] || (triangles.size() > 1 && i == triangles[1]);
        if (!(inFirstTwo ? pairStale : stale(i)))
            continue;
        const int inPair = !pair || !inFirstTwo ? -1 : i == triangles[0] ? 0 : 1;
        ownParts_[i] = TrianglePart(std::get<TDrawnTriangle>(drawn_[i]), inPair < 0 ? nullptr : &*pair, inPair);
        if (triangles.size() == 1)
            ownParts_[i].Facts += " The only triangle: there is no map.";
    }
    if (pairStale) {
        map_.reset();
        if (pair)
            map_ = TMapWords{pair->MapName(), pair->MapFacts(), pair->Maps()};
    }
}

TPictureParts TPictureDrawing::Built() const
{
    if (drawn_.empty())
        return {};
    const std::vector<std::size_t> triangles = Triangles();
    TPictureParts parts{Part("overview", "", WholePicture(picture_))};
    std::size_t axes = 0, lines = 0, paired[2] = {0, 0};
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        parts.push_back(ownParts_[i]);
        if (std::holds_alternative<TDrawnAxis>(drawn_[i]))
            ++axes;
        else if (std::holds_alternative<TDrawnLine>(drawn_[i]))
            ++lines;
        else if (map_ && (i == triangles[0] || i == triangles[1]))
            paired[i == triangles[0] ? 0 : 1] = parts.size() - 1;
        if (map_ && i == triangles[1])
            parts.push_back(Part(map_->Name, map_->Facts, Union(parts[paired[0]].Box, parts[paired[1]].Box)));
    }
    if (map_) {
        parts[paired[0]].Partner = {paired[1]};
        parts[paired[1]].Partner = {paired[0]};
        if (map_->Maps)
            for (std::size_t child = 0; child < 6; ++child) {
                parts[paired[0]].Children[child].Partner = {paired[1], child};
                parts[paired[1]].Children[child].Partner = {paired[0], child};
            }
    }

    std::vector<std::string> kinds;
    if (axes > 0)
        kinds.push_back(Counted(axes, "axis", "axes"));
    if (!triangles.empty())
        kinds.push_back(Counted(triangles.size(), "triangle", "triangles"));
    if (map_)
        kinds.push_back(triangles.size() == 2 ? "the map between them" : "the map between the first two");
    if (lines > 0)
        kinds.push_back(Counted(lines, "line", "lines"));
    parts[0].Facts = WindowFacts(window_) + " " + Capitalised(Counted(parts.size() - 1, "more part", "more parts")) +
                     ": " + Listed(kinds) + (more_ ? ", and more drawn than listed." : ".");
    CutToPicture(parts, picture_);
    return parts;
}
