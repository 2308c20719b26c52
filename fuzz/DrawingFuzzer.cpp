// SPDX-License-Identifier: MIT
// libFuzzer target: sequences of drawing calls on one offscreen TDraw2D.
//
// Input format (every byte string is a valid input; missing bytes read as 0):
//
//   header:  Size width, Size height, Byte r, g, b
//            -> SetImageSize(width, height), FillBackground(r, g, b)
//   then up to MaxCalls calls, each one opcode byte (taken modulo 11) and
//   its operands:
//     0  SetImageSize      Size w, Size h
//     1  SetWorldWindow    Double xMin, xMax, yMin, yMax
//     2  FillBackground    Byte r, g, b
//     3  DrawSegment       Double P.X, P.Y, Q.X, Q.Y; Byte r, g, b
//     4  HorizontalLine    Double X1, X2, Y; Byte r, g, b
//     5  VerticalLine      Double Y1, Y2, X; Byte r, g, b
//     6  DrawTriangle      Double V1.X, V1.Y, V2.X, V2.Y, V3.X, V3.Y; Byte r, g, b
//     7  DrawXAxis         Double Min, Max, Y; Byte r, g, b
//     8  DrawYAxis         Double Min, Max, X; Byte r, g, b
//     9  TransformPoint    Double P.X, P.Y; Byte aliased (odd: TransformPoint(V, V))
//    10  pen width         Byte w -> Canvas().Pen.Width = 1 + w % 5
//
//   Size   = 1 byte v, mapped to 1 + v % MaxSize
//   Double = 8 bytes, the raw IEEE 754 binary64 in little-endian order, so
//            NaN, infinities, DBL_MAX, denormals and -0.0 all occur
//
// Pictures stay small: the clipping and the roundings are the same at any
// size, and a small picture can be compared whole after every call. Each
// input runs on the same window, reset first (world window, pen, brush,
// font and a 1 x 1 picture), and ends with a white background, nothing
// drawn.
//
// Each call must return or raise exactly one of the three math errors with
// its message; anything else aborts. After each call the bitmap keeps its
// size and format; SetWorldWindow, TransformPoint and a call that paints
// nothing (no LineTo, TextOut or Rectangle) leave the pixels untouched; no
// call changes a pixel outside the boxes of the canvas calls it made, so that
// an error part-way through a call leaves what was drawn before it as it was;
// and SetImageSize keeps the pixels inside both sizes and makes the new ones
// black. The picture's parts are built for every call: every box lies inside
// the picture, every partner is a part, a background leaves no parts, and
// every pixel that a drawing call that returned changed lies in the box of
// a part drawn (while the parts still list everything drawn). A DrawSegment that returns drew from P's pixel to Q's, an
// axis that returns labelled the ticks of its DecimalTicks scale and then its exponent, and a TransformPoint that
// returns keeps Q.W and makes finite points of finite ones.
//
// To see what an input does: DRAWING_FUZZER_VERBOSE=1 build-fuzz/drawing_fuzzer FILE

#include "ControlPanel.h"
#include "FloatMode.h"
#include "FuzzInput.h"
#include "Graph2d_2005.h"
#include "platform/Application.h"
#include "platform/qt/Toolkit.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr int MaxCalls = 32;
constexpr int MaxSize = 64;

int ReadSize(FuzzInput& in) { return 1 + in.ReadByte() % MaxSize; }

TDraw2D* window = nullptr;
std::vector<TCanvasCall> trace;

TBitmap& Bitmap() { return window->Image1->Picture.Bitmap(); }
TCanvas& Canvas() { return window->Image1->Canvas(); }

// The bitmap's pixels are 32-bit words, 0xffRRGGBB.
constexpr std::uint32_t Black = 0xFF000000;

const std::uint32_t* Row(const QImage& image, int row)
{
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(row));
}

// A rectangle of pixels, inclusive, in 64 bits so that no box overflows.
struct Box {
    std::int64_t left, top, right, bottom;
};

// Generous boxes around what each canvas call can paint.
std::vector<Box> PaintedBoxes(TPoint start, int penWidth)
{
    using enum TCanvasCall::TKind;
    std::vector<Box> boxes;
    std::int64_t x = start.X, y = start.Y;
    const std::int64_t margin = penWidth + 2;
    for (const TCanvasCall& call : trace) {
        switch (call.Kind) {
        case MoveTo:
            break;
        case LineTo:
            boxes.push_back({std::min<std::int64_t>(x, call.X) - margin, std::min<std::int64_t>(y, call.Y) - margin,
                             std::max<std::int64_t>(x, call.X) + margin, std::max<std::int64_t>(y, call.Y) + margin});
            break;
        case TextOut:
            // The 11-pixel font, well inside 16 a character.
            boxes.push_back({std::int64_t(call.X) - 2, std::int64_t(call.Y) - 2,
                             call.X + 16 * std::int64_t(call.Text.size()) + 16, std::int64_t(call.Y) + 32});
            break;
        case Rectangle:
            boxes.push_back({std::min(call.X, call.X2) - margin, std::min(call.Y, call.Y2) - margin,
                             std::max(call.X, call.X2) + margin, std::max(call.Y, call.Y2) + margin});
            continue;  // the pen stays where it was
        }
        // After a TextOut the next call is always a MoveTo or another TextOut.
        x = call.X;
        y = call.Y;
    }
    return boxes;
}

// Which pixels of the picture lie in at least one box: the boxes' corners
// in a difference array, summed up once. An axis has dozens of boxes.
const std::vector<char>& Cover(const std::vector<Box>& boxes, int width, int height)
{
    // Kept from call to call: fresh memory is dear under AddressSanitizer.
    static std::vector<int> marks;
    static std::vector<char> covered;
    marks.assign(std::size_t(width + 1) * (height + 1), 0);
    auto at = [&](std::int64_t column, std::int64_t row) -> int& {
        return marks[std::size_t(row) * (width + 1) + std::size_t(column)];
    };
    for (const Box& box : boxes) {
        const std::int64_t left = std::max<std::int64_t>(box.left, 0);
        const std::int64_t top = std::max<std::int64_t>(box.top, 0);
        const std::int64_t right = std::min<std::int64_t>(box.right, width - 1);
        const std::int64_t bottom = std::min<std::int64_t>(box.bottom, height - 1);
        if (left > right || top > bottom)
            continue;
        ++at(left, top);
        --at(right + 1, top);
        --at(left, bottom + 1);
        ++at(right + 1, bottom + 1);
    }
    covered.resize(std::size_t(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            int& here = at(column, row);
            if (column > 0)
                here += at(column - 1, row);
            if (row > 0)
                here += at(column, row - 1);
            if (column > 0 && row > 0)
                here -= at(column - 1, row - 1);
            covered[std::size_t(row) * width + column] = here > 0;
        }
    return covered;
}

void CheckBitmap(int width, int height, const char* call)
{
    const TBitmap& bitmap = Bitmap();
    const QImage& image = Toolkit::Image(bitmap);
    if (bitmap.Width() != width || bitmap.Height() != height || image.width() != width || image.height() != height ||
        window->Image1->Width() != width || window->Image1->Height() != height)
        Fail(std::string("the picture lost its size after ") + call + ": bitmap " + std::to_string(bitmap.Width()) +
             "x" + std::to_string(bitmap.Height()) + ", image " + std::to_string(image.width()) + "x" +
             std::to_string(image.height()) + ", control " + std::to_string(window->Image1->Width()) + "x" +
             std::to_string(window->Image1->Height()) + ", expected " + std::to_string(width) + "x" +
             std::to_string(height));
    if (image.format() != QImage::Format_RGB32)
        Fail(std::string("the picture lost its format after ") + call + ": QImage format " +
             std::to_string(int(image.format())));
}

void CheckMathError(const EMathError& error, const char* call)
{
    const std::string message = error.what();
    const bool matches = (typeid(error) == typeid(EInvalidOp) && message == "Invalid floating point operation") ||
                         (typeid(error) == typeid(EZeroDivide) && message == "Floating point division by zero") ||
                         (typeid(error) == typeid(EOverflow) && message == "Floating point overflow");
    if (!matches)
        Fail(std::string(call) + " raised " + typeid(error).name() + " \"" + message + "\"");
}

// What a call may do to the pixels.
enum class Kind {
    Sizes,    // SetImageSize: keeps the pixels inside both sizes, makes the new ones black
    Draws,    // paints, but only inside the boxes of its canvas calls
    Computes  // SetWorldWindow, TransformPoint, the pen: leaves the pixels untouched
};

// The pixels before the call, in a buffer kept from call to call.
struct Snapshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    const std::uint32_t* Row(int row) const { return pixels.data() + std::size_t(row) * width; }
} before;

void TakeSnapshot()
{
    const QImage& image = Toolkit::Image(std::as_const(Bitmap()));
    before.width = image.width();
    before.height = image.height();
    before.pixels.resize(std::size_t(before.width) * before.height);
    for (int row = 0; row < before.height; ++row)
        std::copy_n(Row(image, row), before.width, before.pixels.begin() + std::ptrdiff_t(row) * before.width);
}

void CheckResized(int width, int height)
{
    const QImage& image = Toolkit::Image(std::as_const(Bitmap()));
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* now = Row(image, row);
        for (int column = 0; column < width; ++column) {
            const bool kept = row < before.height && column < before.width;
            if (now[column] != (kept ? before.Row(row)[column] : Black))
                Fail("SetImageSize did not " + std::string(kept ? "keep" : "blacken") + " pixel (" +
                     std::to_string(column) + "," + std::to_string(row) + ")");
        }
    }
}

void CheckPainted(const char* name, bool returned, TPoint start, int penWidth)
{
    const QImage& image = Toolkit::Image(std::as_const(Bitmap()));
    const int width = image.width(), height = image.height();
    const std::vector<char>* covered = nullptr;
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* now = Row(image, row);
        const std::uint32_t* old = before.Row(row);
        for (int column = 0; column < width; ++column) {
            if (now[column] == old[column])
                continue;
            if (!covered)
                covered = &Cover(PaintedBoxes(start, penWidth), width, height);
            if (!(*covered)[std::size_t(row) * width + column])
                Fail(std::string(name) + (returned ? "" : " (failing)") + " changed pixel (" + std::to_string(column) +
                     "," + std::to_string(row) + ") outside what it painted");
        }
    }
}

void CheckBoxes(const TPictureParts& parts, const TPictureParts& all, int width, int height, const char* call)
{
    for (const TPicturePart& part : parts) {
        const TBox& box = part.Box;
        if (box.Left < 0 || box.Top < 0 || box.Right > width || box.Bottom > height || box.Left > box.Right ||
            box.Top > box.Bottom)
            Fail(std::string("after ") + call + " the box of " + part.Name + " is (" + std::to_string(box.Left) + "," +
                 std::to_string(box.Top) + ")-(" + std::to_string(box.Right) + "," + std::to_string(box.Bottom) +
                 ") in a picture of " + std::to_string(width) + "x" + std::to_string(height));
        if (!part.Partner.empty() && !PartAt(all, part.Partner))
            Fail(std::string("after ") + call + " the partner of " + part.Name + " is no part");
        CheckBoxes(part.Children, all, width, height, call);
    }
}

void CheckParts(const char* name, Kind kind, bool returned, int width, int height)
{
    const TPictureParts& parts = window->Image1->Parts();
    CheckBoxes(parts, parts, width, height, name);
    if (kind != Kind::Draws || !returned)
        return;
    if (std::string(name) == "FillBackground") {
        if (!parts.empty())
            Fail("FillBackground left parts");
        return;
    }
    // Beyond the first few things the parts only say there are more.
    if (parts.empty() || parts.front().Facts.ends_with("and more drawn than listed."))
        return;
    const QImage& image = Toolkit::Image(std::as_const(Bitmap()));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            if (Row(image, row)[column] == before.Row(row)[column])
                continue;
            // The first part is the overview, the whole picture.
            if (std::none_of(parts.begin() + 1, parts.end(), [&](const TPicturePart& part) {
                    return column >= part.Box.Left && column < part.Box.Right && row >= part.Box.Top &&
                           row < part.Box.Bottom;
                }))
                Fail(std::string(name) + " changed pixel (" + std::to_string(column) + "," + std::to_string(row) +
                     ") outside the boxes of the parts");
        }
}

// DRAWING_FUZZER_VERBOSE=1 prints each call and what it did.
const bool verbose = std::getenv("DRAWING_FUZZER_VERBOSE") != nullptr;

// Runs one call and checks what it did to the picture. Returns whether it
// returned normally.
template <class Operation>
bool Run(const char* name, Kind kind, int width, int height, Operation operation)
{
    TakeSnapshot();
    const TPoint start = Canvas().PenPos();
    const int penWidth = Canvas().Pen.Width;
    trace.clear();
    bool returned = false;
    try {
        operation();
        returned = true;
    } catch (const EMathError& error) {
        CheckMathError(error, name);
    } catch (const std::exception& error) {
        Fail(std::string(name) + " raised " + typeid(error).name() + " \"" + error.what() + "\"");
    } catch (...) {
        Fail(std::string(name) + " raised something that is not a std::exception");
    }
    CheckBitmap(width, height, name);
    if (kind == Kind::Computes && !trace.empty())
        Fail(std::string(name) + " called the canvas");
    if (kind == Kind::Sizes)
        CheckResized(width, height);
    else
        CheckPainted(name, returned, start, penWidth);
    CheckParts(name, kind, returned, width, height);
    if (verbose)
        std::fprintf(stderr, "%-15s %2dx%-2d %s, %zu canvas calls\n", name, width, height,
                     returned ? "returned" : "raised", trace.size());
    return returned;
}

std::string Describe(double min, double max)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", min, max);
    return text;
}

// The scale that the axis over min to max will use, checked here, or none
// when DecimalTicks raises.
std::optional<TTickScale> ScaleOf(double min, double max)
{
    TTickScale scale;
    try {
        scale = DecimalTicks(min, max);
    } catch (const EMathError& error) {
        CheckMathError(error, "DecimalTicks");
        return std::nullopt;
    }
    if (!(scale.Step > 0) || !std::isfinite(scale.Step) || scale.First > scale.Last ||
        std::int64_t(scale.Last) - scale.First >= 10000 || scale.First == 0)
        Fail("DecimalTicks" + Describe(min, max) + " gave step " + std::to_string(scale.Step) + ", ticks " +
             std::to_string(scale.First) + " to " + std::to_string(scale.Last));
    return scale;
}

// Each new label costs a text layout, a tenth of a millisecond under the
// sanitizers; more ticks than a small picture has columns would let one
// input take seconds.
constexpr std::int64_t MaxAxisTicks = 32;

bool TooManyTicks(const std::optional<TTickScale>& scale)
{
    return scale && std::int64_t(scale->Last) - scale->First + 1 > MaxAxisTicks;
}

// An axis that returned drew its line, then a mark and a label at each tick
// of its scale, then the note: the labels are the indices, then "*10" (after
// the blank on a y axis) and the exponent.
void CheckAxisLabels(const char* name, double min, double max, const std::optional<TTickScale>& scale,
                     const std::string& blank)
{
    if (!scale)
        Fail(std::string(name) + Describe(min, max) + " returned where DecimalTicks raises");
    std::vector<std::string> expected;
    for (std::int64_t k = scale->First; k <= scale->Last; ++k)
        expected.push_back(std::to_string(k));
    if (!blank.empty())
        expected.push_back(blank);
    expected.push_back("*10");
    expected.push_back(std::to_string(scale->Exponent));
    std::vector<std::string> labels;
    for (const TCanvasCall& call : trace)
        if (call.Kind == TCanvasCall::TKind::TextOut)
            labels.push_back(call.Text);
    // The line's move and line, and a move and a line before each tick's label.
    const std::size_t ticks = std::size_t(std::int64_t(scale->Last) - scale->First + 1);
    if (labels != expected || trace.size() != 2 + 2 * ticks + expected.size())
        Fail(std::string(name) + Describe(min, max) + " did not label the ticks " + std::to_string(scale->First) +
             " to " + std::to_string(scale->Last) + " and the exponent " + std::to_string(scale->Exponent));
}

void Reset()
{
    // What a newly made window has, so that each input runs the same way,
    // on a picture of 1 x 1 that is cheap to remake.
    Canvas().Trace = nullptr;
    window->SetImageSize(1, 1);
    Canvas().Trace = &trace;
    window->ScaleX = window->ScaleY = window->OffsetX = window->OffsetY = 0;
    Canvas().Pen = TPen{};
    Canvas().Brush = TBrush{};
    Canvas().Font = TFont{};
    Canvas().MoveTo(0, 0);
}

}  // namespace

// Fontconfig, under Qt's font database, keeps a little memory it never
// frees; it is not the program's, and LeakSanitizer is told to pass it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Every input remakes its pictures and Qt's paint engines for them: with the
// default quarantine of 256 MB each of them is cold memory, which takes most
// of the time; 16 MB still holds many inputs' worth of freed blocks.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    Application.Initialize();
    window = new TDraw2D;
    window->SetImageSize(MaxSize, MaxSize);
    if (Toolkit::Image(std::as_const(Bitmap())).format() != QImage::Format_RGB32)
        Fail("the picture is not 32-bit words: QImage format " +
             std::to_string(int(Toolkit::Image(std::as_const(Bitmap())).format())));
    // Loads the fonts once, so that the first input is not slowed by it.
    window->SetWorldWindow(-2, 9, -1, 13);
    window->DrawXAxis(-2, 9, 0, 255, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    Reset();
    int width = 1, height = 1;
    auto resize = [&](int newWidth, int newHeight) {
        width = newWidth;
        height = newHeight;
        // Sizing raises nothing; it can only leave the picture the wrong size, which the checks see.
        Run("SetImageSize", Kind::Sizes, width, height, [&] { window->SetImageSize(width, height); });
    };
    auto fill = [&](Byte r, Byte g, Byte b) {
        Run("FillBackground", Kind::Draws, width, height, [&] { window->FillBackground(r, g, b); });
    };
    {
        const int w = ReadSize(in), h = ReadSize(in);
        resize(w, h);
        const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
        fill(r, g, b);
    }

    for (int calls = 0; calls < MaxCalls && !in.AtEnd(); ++calls) {
        switch (in.ReadByte() % 11) {
        case 0: {
            const int w = ReadSize(in), h = ReadSize(in);
            resize(w, h);
            break;
        }
        case 1: {
            const double x1 = in.ReadDouble(), x2 = in.ReadDouble(), y1 = in.ReadDouble(), y2 = in.ReadDouble();
            Run("SetWorldWindow", Kind::Computes, width, height, [&] { window->SetWorldWindow(x1, x2, y1, y2); });
            break;
        }
        case 2: {
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            fill(r, g, b);
            break;
        }
        case 3: {
            const TVertex p{in.ReadDouble(), in.ReadDouble(), 1};
            const TVertex q{in.ReadDouble(), in.ReadDouble(), 1};
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            if (Run("DrawSegment", Kind::Draws, width, height, [&] { window->DrawSegment(p, q, r, g, b); })) {
                const TPoint end{window->ScreenX(q.X), window->ScreenY(q.Y)};
                const std::vector<TCanvasCall> expected{
                    {.Kind = TCanvasCall::TKind::MoveTo, .X = window->ScreenX(p.X), .Y = window->ScreenY(p.Y)},
                    {.Kind = TCanvasCall::TKind::LineTo, .X = end.X, .Y = end.Y}};
                if (trace != expected || !(Canvas().PenPos() == end))
                    Fail("DrawSegment did not draw from P's pixel to Q's");
            }
            break;
        }
        case 4: {
            const double x1 = in.ReadDouble(), x2 = in.ReadDouble(), y = in.ReadDouble();
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            Run("HorizontalLine", Kind::Draws, width, height, [&] { window->HorizontalLine(x1, x2, y, r, g, b); });
            break;
        }
        case 5: {
            const double y1 = in.ReadDouble(), y2 = in.ReadDouble(), x = in.ReadDouble();
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            Run("VerticalLine", Kind::Draws, width, height, [&] { window->VerticalLine(y1, y2, x, r, g, b); });
            break;
        }
        case 6: {
            TVertex v[3];
            for (TVertex& vertex : v)
                vertex = {in.ReadDouble(), in.ReadDouble(), 1};
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            Run("DrawTriangle", Kind::Draws, width, height, [&] { window->DrawTriangle(v[0], v[1], v[2], r, g, b); });
            break;
        }
        case 7: {
            const double min = in.ReadDouble(), max = in.ReadDouble(), y = in.ReadDouble();
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            const std::optional<TTickScale> scale = ScaleOf(min, max);
            if (TooManyTicks(scale))
                break;
            if (Run("DrawXAxis", Kind::Draws, width, height, [&] { window->DrawXAxis(min, max, y, r, g, b); }))
                CheckAxisLabels("DrawXAxis", min, max, scale, "");
            break;
        }
        case 8: {
            const double min = in.ReadDouble(), max = in.ReadDouble(), x = in.ReadDouble();
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            const std::optional<TTickScale> scale = ScaleOf(min, max);
            if (TooManyTicks(scale))
                break;
            if (Run("DrawYAxis", Kind::Draws, width, height, [&] { window->DrawYAxis(min, max, x, r, g, b); }))
                CheckAxisLabels("DrawYAxis", min, max, scale, "    ");
            break;
        }
        case 9: {
            const TVertex p{in.ReadDouble(), in.ReadDouble(), 0.5};
            const bool aliased = in.ReadByte() & 1;
            TVertex q = aliased ? p : TVertex{-7, -7, 0.25};
            const double w = q.W;
            const bool returned = Run("TransformPoint", Kind::Computes, width, height, [&] {
                if (aliased)
                    TransformPoint(q, q);
                else
                    TransformPoint(p, q);
            });
            if (q.W != w)
                Fail("TransformPoint changed Q.W");
            // From finite numbers, a result that is not finite would be an overflow.
            if (returned && std::isfinite(p.X) && std::isfinite(p.Y) && !(std::isfinite(q.X) && std::isfinite(q.Y)))
                Fail("TransformPoint made a non-finite point from a finite one");
            break;
        }
        case 10: {
            const int penWidth = 1 + in.ReadByte() % 5;
            Run("Pen.Width", Kind::Computes, width, height, [&] { Canvas().Pen.Width = penWidth; });
            break;
        }
        }
    }
    // Each input ends with nothing drawn, as the next one begins: libFuzzer
    // runs an input again, with a leak check, whenever it ends holding more
    // blocks than it began with, which the parts of what it drew would be.
    Canvas().Trace = nullptr;
    window->FillBackground(255, 255, 255);
    return 0;
}
