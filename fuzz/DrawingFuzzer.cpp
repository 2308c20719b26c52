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
//   Size   = 2 bytes, little-endian v, mapped to 1 + v % 2000
//   Double = 8 bytes, the raw IEEE 754 binary64 in little-endian order, so
//            NaN, infinities, DBL_MAX, denormals and -0.0 all occur
//
// Each input runs on the same window, reset first (world window, pen, brush,
// font and a 1 x 1 picture). Calls past a budget of work (PixelBudget,
// TickBudget below) are skipped, their operands still read, so that the
// largest pictures and axes, slow only under the sanitizers, stay well
// inside the one-second timeout. The driver also calls DecimalTicks itself
// for each axis.
//
// Each call must return or raise exactly one of the three math errors with
// its message; anything else aborts. After each call the bitmap keeps its
// size and 24-bit format; SetWorldWindow, TransformPoint and a call whose
// canvas trace paints nothing (no LineTo, TextOut or Rectangle) leave the
// pixels untouched; and on pictures of up to CheckedArea pixels no call
// changes a pixel outside the boxes of the canvas calls it made, so that an
// error part-way through a call leaves what was drawn before it as it was,
// and SetImageSize keeps the pixels inside both sizes and makes the new ones
// black. A DrawSegment that returns drew from P's pixel to Q's, and a
// TransformPoint that returns keeps Q.W and makes finite points of finite ones.
//
// To see what an input does: DRAWING_FUZZER_VERBOSE=1 build-fuzz/drawing_fuzzer FILE

#include "ControlPanel.h"
#include "Graph2d_2005.h"
#include "platform/Application.h"
#include "platform/FloatMode.h"
#include "platform/Toolkit.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr int MaxCalls = 32;
constexpr int MaxSize = 2000;

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "DrawingFuzzer: %s\n", why.c_str());
    std::fflush(stderr);
    std::abort();
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    Byte ReadByte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int ReadSize()
    {
        const unsigned low = ReadByte();
        const unsigned high = ReadByte();
        return 1 + int((low | high << 8) % MaxSize);
    }
    double ReadDouble()
    {
        std::uint8_t bytes[8];
        for (std::uint8_t& b : bytes)
            b = ReadByte();
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | bytes[i];
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

TDraw2D* window = nullptr;
std::vector<std::string> trace;

TBitmap& Bitmap() { return window->Image1->Picture.Bitmap(); }
TCanvas& Canvas() { return window->Image1->Canvas(); }
std::int64_t Area() { return std::int64_t(Bitmap().Width()) * Bitmap().Height(); }

// Comparing every pixel before and after a call is done on pictures of up
// to a million pixels; on larger ones it would take most of the time,
// and the clipping it checks is the same at every size.
constexpr std::int64_t CheckedArea = 1'000'000;

// A rectangle of pixels, inclusive, in 64 bits so that no box overflows.
struct Box {
    std::int64_t left, top, right, bottom;
};

// Generous boxes around what each traced canvas call can paint.
std::vector<Box> PaintedBoxes(const std::vector<std::string>& calls, TPoint start, int penWidth)
{
    std::vector<Box> boxes;
    std::int64_t x = start.X, y = start.Y;
    const std::int64_t margin = penWidth + 2;
    for (const std::string& call : calls) {
        long long a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf(call.c_str(), "MoveTo(%lld,%lld)", &a, &b) == 2) {
            x = a;
            y = b;
        } else if (std::sscanf(call.c_str(), "LineTo(%lld,%lld)", &a, &b) == 2) {
            boxes.push_back({std::min<std::int64_t>(x, a) - margin, std::min<std::int64_t>(y, b) - margin,
                             std::max<std::int64_t>(x, a) + margin, std::max<std::int64_t>(y, b) + margin});
            x = a;
            y = b;
        } else if (std::sscanf(call.c_str(), "TextOut(%lld,%lld,", &a, &b) == 2) {
            // "TextOut(x,y,text)": the 11-pixel font, well inside 16 a character.
            const std::size_t textStart = call.find(',', call.find(',') + 1) + 1;
            const std::int64_t length = std::int64_t(call.size() - 1 - textStart);
            boxes.push_back({a - 2, b - 2, a + 16 * length + 16, b + 32});
            x = a;  // the call after a TextOut is always a MoveTo or another TextOut
            y = b;
        } else if (std::sscanf(call.c_str(), "Rectangle(%lld,%lld,%lld,%lld)", &a, &b, &c, &d) == 4) {
            boxes.push_back(
                {std::min(a, c) - margin, std::min(b, d) - margin, std::max(a, c) + margin, std::max(b, d) + margin});
        } else {
            Fail("unknown canvas call in the trace: " + call);
        }
    }
    return boxes;
}

// Which pixels of a width x height picture lie in at least one box: the
// boxes' corners in a difference array, summed up once.
const std::vector<char>& Cover(const std::vector<Box>& boxes, int width, int height)
{
    // Kept from call to call: pictures of up to 2000 x 2000 are 16 MB of marks.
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

// The picture's format, as the first SetImageSize made it: 24-bit colour,
// packed in 3 bytes (Format_RGB888) or held in 32-bit words (Format_RGB32).
QImage::Format pictureFormat = QImage::Format_Invalid;
int pixelBytes = 0;
QByteArray blackPixel;

// Where the bitmap has its own pixel format (TBitmap::PixelFormat), it says 24 bits.
template <class Bitmap>
bool BitmapSays24Bit(const Bitmap& bitmap)
{
    if constexpr (requires { bitmap.PixelFormat(); })
        return bitmap.PixelFormat() == decltype(bitmap.PixelFormat())::pf24bit;
    else
        return true;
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
    if (!BitmapSays24Bit(bitmap) || image.format() != pictureFormat)
        Fail(std::string("the picture lost its 24-bit format after ") + call + ": QImage format " +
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

// Whether two byte ranges are equal. Not memcmp: libFuzzer hooks every
// memcmp call to learn from its operands, which costs dearly per pixel.
bool SameBytes(const uchar* a, const uchar* b, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// What a call may do to the pixels.
enum class Kind {
    Sizes,    // SetImageSize: keeps the pixels inside both sizes, makes the new ones black
    Draws,    // paints, but only inside the boxes of its canvas calls
    Computes  // SetWorldWindow, TransformPoint, the pen: leaves the pixels untouched
};

// The pixels before the call, in a buffer kept from call to call (copying
// into it is much cheaper than the fresh allocation that detaching a shared
// QImage costs under AddressSanitizer).
struct Snapshot {
    int width = 0, height = 0;
    std::vector<uchar> bytes;
    const uchar* Row(int row) const { return bytes.data() + std::size_t(row) * width * pixelBytes; }
} before;

void TakeSnapshot(const QImage& image)
{
    before.width = image.width();
    before.height = image.height();
    const std::size_t rowBytes = std::size_t(before.width) * pixelBytes;
    before.bytes.resize(rowBytes * before.height);
    for (int row = 0; row < before.height; ++row)
        std::memcpy(before.bytes.data() + row * rowBytes, image.constScanLine(row), rowBytes);
}

void CheckResized(int width, int height)
{
    const QImage& after = Toolkit::Image(std::as_const(Bitmap()));
    const int keptWidth = std::min(width, before.width);
    static std::vector<uchar> blackRow;
    while (blackRow.size() < std::size_t(width) * pixelBytes)
        blackRow.insert(blackRow.end(), blackPixel.begin(), blackPixel.end());
    for (int row = 0; row < height; ++row) {
        const uchar* now = after.constScanLine(row);
        const int kept = row < before.height ? keptWidth : 0;
        if (kept > 0 && !SameBytes(now, before.Row(row), std::size_t(kept) * pixelBytes))
            Fail("SetImageSize did not keep the pixels of row " + std::to_string(row));
        if (!SameBytes(now + std::size_t(kept) * pixelBytes, blackRow.data(), std::size_t(width - kept) * pixelBytes))
            Fail("SetImageSize did not make the new pixels of row " + std::to_string(row) + " black");
    }
}

void CheckPainted(const char* name, bool returned, TPoint start, int penWidth)
{
    const QImage& after = Toolkit::Image(std::as_const(Bitmap()));
    const int width = after.width(), height = after.height();
    const std::vector<Box> boxes = PaintedBoxes(trace, start, penWidth);
    // Few boxes are tested one by one, many (an axis's ticks) through a cover.
    const std::vector<char>* covered = nullptr;
    auto inside = [&](int column, int row) {
        if (boxes.size() > 8) {
            if (!covered)
                covered = &Cover(boxes, width, height);
            return (*covered)[std::size_t(row) * width + column] != 0;
        }
        for (const Box& box : boxes)
            if (column >= box.left && column <= box.right && row >= box.top && row <= box.bottom)
                return true;
        return false;
    };
    for (int row = 0; row < height; ++row) {
        const uchar* old = before.Row(row);
        const uchar* now = after.constScanLine(row);
        if (SameBytes(old, now, std::size_t(width) * pixelBytes))
            continue;
        // A row that one box spans whole, as a FillBackground's does, is all allowed.
        if (std::any_of(boxes.begin(), boxes.end(), [&](const Box& box) {
                return box.top <= row && row <= box.bottom && box.left <= 0 && box.right >= width - 1;
            }))
            continue;
        for (int column = 0; column < width; ++column)
            if (!SameBytes(old + pixelBytes * column, now + pixelBytes * column, pixelBytes) && !inside(column, row))
                Fail(std::string(name) + (returned ? "" : " (failing)") + " changed pixel (" + std::to_string(column) +
                     "," + std::to_string(row) + ") outside what it painted");
    }
}

// DRAWING_FUZZER_VERBOSE=1 prints each call, what it did and how long it
// took with its checks, to see what an input does.
const bool verbose = std::getenv("DRAWING_FUZZER_VERBOSE") != nullptr;

// Runs one call and checks what it did to the picture. Returns whether it
// returned normally.
template <class Operation>
bool Run(const char* name, Kind kind, int width, int height, Operation operation)
{
    const auto started = std::chrono::steady_clock::now();
    const qint64 key = Toolkit::Image(std::as_const(Bitmap())).cacheKey();
    // Pictures larger than CheckedArea get the cheap checks only.
    const bool comparePixels = kind != Kind::Computes && Area() <= CheckedArea;
    if (comparePixels)
        TakeSnapshot(Toolkit::Image(std::as_const(Bitmap())));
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

    // The key changes whenever anything gets to write to the pixels.
    if (Toolkit::Image(std::as_const(Bitmap())).cacheKey() != key) {
        if (kind == Kind::Computes)
            Fail(std::string(name) + " touched the pixels");
        if (kind == Kind::Draws && PaintedBoxes(trace, start, penWidth).empty())
            Fail(std::string(name) + " touched the pixels without painting anything" +
                 (returned ? "" : " (and failed)"));
        if (comparePixels && kind == Kind::Sizes)
            CheckResized(width, height);
        else if (comparePixels)
            CheckPainted(name, returned, start, penWidth);
    }
    if (verbose)
        std::fprintf(stderr, "%-15s %4dx%-4d %s, %zu canvas calls, %.1f ms\n", name, width, height,
                     returned ? "returned" : "raised", trace.size(),
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    return returned;
}

// What one input may ask for. A picture of 2000 x 2000 is slow to remake and
// to compare under the sanitizers (each remade picture is fresh memory to
// AddressSanitizer), and a 10000-tick axis, which the program draws in about
// a tenth of a second, takes more than one under them. Calls beyond what is
// left are skipped (their operands are still read), so that only a real
// slowness, not the known cost of the largest pictures and axes, reaches
// libFuzzer's one-second timeout.
constexpr std::int64_t PixelBudget = 24'000'000;
constexpr std::int64_t TickBudget = 500;

struct Budget {
    std::int64_t pixels = PixelBudget;
    std::int64_t ticks = TickBudget;
} budget;

bool Afford(std::int64_t pixels)
{
    if (pixels > budget.pixels)
        return false;
    budget.pixels -= pixels;
    return true;
}

// Remaking the picture costs about eight times as much a pixel as drawing
// on it; SetImageSize remakes it twice, width first.
std::int64_t ResizeCost(int width, int height)
{
    return 4 * (std::int64_t(width) * Bitmap().Height() + std::int64_t(width) * height);
}

// The axes' scale, checked here too; whether the axis fits in what is left.
bool AffordAxis(double min, double max)
{
    TTickScale scale;
    try {
        scale = DecimalTicks(min, max);
    } catch (const EMathError& error) {
        CheckMathError(error, "DecimalTicks");
        return Afford(Area());  // the axis fails after its line, before any tick
    }
    if (!(scale.Step > 0) || !std::isfinite(scale.Step) || scale.First > scale.Last ||
        std::int64_t(scale.Last) - scale.First >= 10000 || scale.First == 0)
        Fail("DecimalTicks(" + std::to_string(min) + ", " + std::to_string(max) + ") gave step " +
             std::to_string(scale.Step) + ", ticks " + std::to_string(scale.First) + " to " +
             std::to_string(scale.Last));
    const std::int64_t ticks = std::int64_t(scale.Last) - scale.First + 1;
    if (ticks > budget.ticks || !Afford(Area()))
        return false;
    budget.ticks -= ticks;
    return true;
}

void Reset()
{
    // What a newly made window has, so that each input runs the same way,
    // on a picture of 1 x 1 that is cheap to remake.
    budget = Budget{};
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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    Application.Initialize();
    window = new TDraw2D;
    window->SetImageSize(500, 500);
    window->FillBackground(255, 255, 255);
    pictureFormat = Toolkit::Image(std::as_const(Bitmap())).format();
    if (pictureFormat != QImage::Format_RGB888 && pictureFormat != QImage::Format_RGB32)
        Fail("the picture is not 24-bit colour: QImage format " + std::to_string(int(pictureFormat)));
    pixelBytes = Toolkit::Image(std::as_const(Bitmap())).depth() / 8;
    QImage black(1, 1, pictureFormat);
    black.fill(Qt::black);
    blackPixel = QByteArray(reinterpret_cast<const char*>(black.constBits()), pixelBytes);
    // Loads the fonts once, so that the first input is not slowed by it.
    window->SetWorldWindow(-2, 9, -1, 13);
    window->DrawXAxis(-2, 9, 0, 255, 0, 0);
    Canvas().Trace = &trace;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    Reset();
    int width = 1, height = 1;
    auto resize = [&](int newWidth, int newHeight) {
        if (!Afford(ResizeCost(newWidth, newHeight)))
            return;
        width = newWidth;
        height = newHeight;
        // Sizing raises nothing; it can only leave the picture the wrong size, which the checks see.
        Run("SetImageSize", Kind::Sizes, width, height, [&] { window->SetImageSize(width, height); });
    };
    {
        const int w = in.ReadSize(), h = in.ReadSize();
        resize(w, h);
        const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
        if (Afford(Area()))
            Run("FillBackground", Kind::Draws, width, height, [&] { window->FillBackground(r, g, b); });
    }

    for (int calls = 0; calls < MaxCalls && !in.AtEnd(); ++calls) {
        switch (in.ReadByte() % 11) {
        case 0: {
            const int w = in.ReadSize(), h = in.ReadSize();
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
            if (Afford(Area()))
                Run("FillBackground", Kind::Draws, width, height, [&] { window->FillBackground(r, g, b); });
            break;
        }
        case 3: {
            const TVertex p{in.ReadDouble(), in.ReadDouble(), 1};
            const TVertex q{in.ReadDouble(), in.ReadDouble(), 1};
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            if (Afford(Area()) &&
                Run("DrawSegment", Kind::Draws, width, height, [&] { window->DrawSegment(p, q, r, g, b); })) {
                // A segment that returns was drawn from P's pixel to Q's.
                const TPoint end{window->ScreenX(q.X), window->ScreenY(q.Y)};
                const std::vector<std::string> expected{
                    "MoveTo(" + std::to_string(window->ScreenX(p.X)) + "," + std::to_string(window->ScreenY(p.Y)) + ")",
                    "LineTo(" + std::to_string(end.X) + "," + std::to_string(end.Y) + ")"};
                if (trace != expected || !(Canvas().PenPos() == end))
                    Fail("DrawSegment did not draw from P's pixel to Q's");
            }
            break;
        }
        case 4: {
            const double x1 = in.ReadDouble(), x2 = in.ReadDouble(), y = in.ReadDouble();
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            if (Afford(Area()))
                Run("HorizontalLine", Kind::Draws, width, height, [&] { window->HorizontalLine(x1, x2, y, r, g, b); });
            break;
        }
        case 5: {
            const double y1 = in.ReadDouble(), y2 = in.ReadDouble(), x = in.ReadDouble();
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            if (Afford(Area()))
                Run("VerticalLine", Kind::Draws, width, height, [&] { window->VerticalLine(y1, y2, x, r, g, b); });
            break;
        }
        case 6: {
            TVertex v[3];
            for (TVertex& vertex : v)
                vertex = {in.ReadDouble(), in.ReadDouble(), 1};
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            if (Afford(Area()))
                Run("DrawTriangle", Kind::Draws, width, height,
                    [&] { window->DrawTriangle(v[0], v[1], v[2], r, g, b); });
            break;
        }
        case 7: {
            const double min = in.ReadDouble(), max = in.ReadDouble(), y = in.ReadDouble();
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            if (AffordAxis(min, max))
                Run("DrawXAxis", Kind::Draws, width, height, [&] { window->DrawXAxis(min, max, y, r, g, b); });
            break;
        }
        case 8: {
            const double min = in.ReadDouble(), max = in.ReadDouble(), x = in.ReadDouble();
            const Byte r = in.ReadByte(), g = in.ReadByte(), b = in.ReadByte();
            if (AffordAxis(min, max))
                Run("DrawYAxis", Kind::Draws, width, height, [&] { window->DrawYAxis(min, max, x, r, g, b); });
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
    return 0;
}
