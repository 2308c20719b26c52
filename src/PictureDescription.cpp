// SPDX-License-Identifier: MIT
#include "PictureDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace {

// The sixteen basic colours of the web, with the words a listener knows.
struct TColourWord {
    const char* Name;
    int R, G, B;
};

constexpr TColourWord ColourWords[] = {
    {"black", 0, 0, 0},      {"grey", 128, 128, 128}, {"light grey", 192, 192, 192}, {"white", 255, 255, 255},
    {"dark red", 128, 0, 0}, {"red", 255, 0, 0},      {"purple", 128, 0, 128},       {"magenta", 255, 0, 255},
    {"green", 0, 128, 0},    {"lime", 0, 255, 0},     {"olive", 128, 128, 0},        {"yellow", 255, 255, 0},
    {"navy", 0, 0, 128},     {"blue", 0, 0, 255},     {"teal", 0, 128, 128},         {"cyan", 0, 255, 255},
};

// One of ColourWords' names, so that two colours of one name have one
// pointer.
const char* NearestColourWord(std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    auto distance = [&](const TColourWord& word) {
        return (word.R - R) * (word.R - R) + (word.G - G) * (word.G - G) + (word.B - B) * (word.B - B);
    };
    return std::min_element(std::begin(ColourWords), std::end(ColourWords),
                            [&](const TColourWord& a, const TColourWord& b) { return distance(a) < distance(b); })
        ->Name;
}

// Enough to read aloud; what is drawn beyond it is only said to be there.
constexpr std::size_t MaxDescribed = 8;

// mingw's strtod reads some texts as a neighbouring Double (it takes
// 3.839223843572815e-239 for 2^-792), from_chars rounds correctly where the
// library has it; Emscripten's has not, and its strtod rounds correctly.
bool ReadsBackAs(const char* text, double value)
{
#ifdef __cpp_lib_to_chars
    // In the C locale's form, whatever decimal point the locale gave printf.
    std::string plain;
    for (const char* c = text; *c; ++c)
        plain += std::isdigit(static_cast<unsigned char>(*c)) || *c == '-' || *c == '+' || *c == 'e' ? *c : '.';
    double read = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), read);
    return read == value;
#else
    return std::strtod(text, nullptr) == value;
#endif
}

// printf's "d.ddde+XX" one unit up in its last digit, in place; false when
// every digit is a 9.
bool NextUp(char* text)
{
    for (char* c = std::strchr(text, 'e'); c-- != text;) {
        if (*c == '9')
            *c = '0';
        else if (*c >= '0' && *c < '9') {
            ++*c;
            return true;
        }
    }
    return false;
}

// A finite Double's fewest significant digits that read back as it, and
// the power of ten of the first.
struct TDecimal {
    std::string Digits;
    int Exponent = 0;
};

// Made with printf and a read-back, for SearchedNumberText.
TDecimal ShortestDecimal(double value)
{
    // The nearest text with so many digits or, at a power of two, where the
    // Double below is nearer than the one above, the next one up.
    char text[32];
    for (int precision = 0;; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, value);
        if (ReadsBackAs(text, value) || (NextUp(text) && ReadsBackAs(text, value)))
            break;
    }
    // The digits whatever decimal point the locale gives printf. The last
    // is no 0, or one digit fewer would have read back.
    TDecimal decimal;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            decimal.Digits += *c;
    decimal.Exponent = std::atoi(c + 1);
    return decimal;
}

// A whole number with all its digits, as std::to_chars writes it: beyond
// 2^53 they are more than the shortest ones.
std::string WholeNumberText(double value)
{
    char text[std::numeric_limits<double>::max_exponent10 + 3];  // 309 digits, a sign and the end
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string Capitalised(std::string text)
{
    text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string AxisText(const char* name, const char* across, double Min, double Max, double at, const TTickScale& scale,
                     std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    return ColourName(R, G, B) + " " + name + " axis along " + across + " = " + NumberText(at) + " from " +
           NumberText(Min) + " to " + NumberText(Max) + ", labels " + std::to_string(scale.First) + " to " +
           std::to_string(scale.Last) + " times 10 to the power " + std::to_string(scale.Exponent);
}

// Whether two Doubles have one NumberText: 0 and -0 have two, the NaNs of
// one sign one.
bool SameNumberText(double a, double b)
{
    return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
}

}  // namespace

std::string NumberText(double value)
{
#ifdef __cpp_lib_to_chars
    // In one step: the longest shortest text, "-2.2250738585072014e-308",
    // has 24 characters, and a fixed one is only taken when no longer.
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
#else
    return SearchedNumberText(value);
#endif
}

std::string SearchedNumberText(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    const auto [digits, exponent] = ShortestDecimal(value);
    const int count = int(digits.size());
    const std::string sign = std::signbit(value) ? "-" : "";
    const int magnitude = std::abs(exponent);
    const std::string scientific = sign + digits[0] + (count > 1 ? "." + digits.substr(1) : "") +
                                   (exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
                                   std::to_string(magnitude);
    std::string fixed;
    if (exponent < 0)
        fixed = sign + "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    else if (exponent < count - 1)
        fixed = sign + digits.substr(0, std::size_t(exponent + 1)) + "." + digits.substr(std::size_t(exponent + 1));
    else
        fixed = WholeNumberText(value);
    // The shorter, fixed on a tie.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::string PointText(TWorldPoint P) { return "(" + NumberText(P.X) + ", " + NumberText(P.Y) + ")"; }

std::string ColourName(std::uint8_t R, std::uint8_t G, std::uint8_t B) { return NearestColourWord(R, G, B); }

std::string LineText(TWorldPoint P, TWorldPoint Q, std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    return ColourName(R, G, B) + " line from " + PointText(P) + " to " + PointText(Q);
}

std::string TriangleText(TWorldPoint V1, TWorldPoint V2, TWorldPoint V3, std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    return ColourName(R, G, B) + " triangle with corners " + PointText(V1) + ", " + PointText(V2) + ", " +
           PointText(V3);
}

std::string XAxisText(double Min, double Max, double Y, const TTickScale& scale, std::uint8_t R, std::uint8_t G,
                      std::uint8_t B)
{
    return AxisText("x", "y", Min, Max, Y, scale, R, G, B);
}

std::string YAxisText(double Min, double Max, double X, const TTickScale& scale, std::uint8_t R, std::uint8_t G,
                      std::uint8_t B)
{
    return AxisText("y", "x", Min, Max, X, scale, R, G, B);
}

void TPictureDescription::Fill(std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    background_ = NearestColourWord(R, G, B);
    said_.clear();
    words_.clear();
    more_ = false;
}

bool TPictureDescription::AddLine(TWorldPoint P, TWorldPoint Q, std::uint8_t R, std::uint8_t G, std::uint8_t B)
{
    return Add({TSaid::TKind::Line, {R, G, B}, {P.X, P.Y, Q.X, Q.Y}, {}});
}

bool TPictureDescription::AddTriangle(TWorldPoint V1, TWorldPoint V2, TWorldPoint V3, std::uint8_t R, std::uint8_t G,
                                      std::uint8_t B)
{
    return Add({TSaid::TKind::Triangle, {R, G, B}, {V1.X, V1.Y, V2.X, V2.Y, V3.X, V3.Y}, {}});
}

bool TPictureDescription::AddXAxis(double Min, double Max, double Y, const TTickScale& scale, std::uint8_t R,
                                   std::uint8_t G, std::uint8_t B)
{
    return Add({TSaid::TKind::XAxis, {R, G, B}, {Min, Max, Y}, scale});
}

bool TPictureDescription::AddYAxis(double Min, double Max, double X, const TTickScale& scale, std::uint8_t R,
                                   std::uint8_t G, std::uint8_t B)
{
    return Add({TSaid::TKind::YAxis, {R, G, B}, {Min, Max, X}, scale});
}

// As their words would: the colours by their names, and of the scale only
// the labels, not the step.
bool TPictureDescription::ReadTheSame(const TSaid& a, const TSaid& b)
{
    if (a.Kind != b.Kind || a.Scale.First != b.Scale.First || a.Scale.Last != b.Scale.Last ||
        a.Scale.Exponent != b.Scale.Exponent)
        return false;
    for (std::size_t i = 0; i < std::size(a.Numbers); ++i)
        if (!SameNumberText(a.Numbers[i], b.Numbers[i]))
            return false;
    return a.Colour == b.Colour || NearestColourWord(a.Colour.R, a.Colour.G, a.Colour.B) ==
                                       NearestColourWord(b.Colour.R, b.Colour.G, b.Colour.B);
}

std::string TPictureDescription::Words(const TSaid& thing)
{
    const auto [R, G, B] = thing.Colour;
    const double* n = thing.Numbers;
    switch (thing.Kind) {
    case TSaid::TKind::Line:
        return LineText({n[0], n[1]}, {n[2], n[3]}, R, G, B);
    case TSaid::TKind::Triangle:
        return TriangleText({n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}, R, G, B);
    case TSaid::TKind::XAxis:
        return XAxisText(n[0], n[1], n[2], thing.Scale, R, G, B);
    case TSaid::TKind::YAxis:
        return YAxisText(n[0], n[1], n[2], thing.Scale, R, G, B);
    }
    return {};
}

bool TPictureDescription::Add(const TSaid& thing)
{
    // Once there is more, the list is full.
    if (more_ || std::any_of(said_.begin(), said_.end(), [&](const TSaid& said) { return ReadTheSame(said, thing); }))
        return false;
    if (said_.size() == MaxDescribed) {
        more_ = true;
        return true;
    }
    said_.push_back(thing);
    words_ += (words_.empty() ? "" : " ") + Capitalised(Words(thing)) + ".";
    return true;
}

std::string TPictureDescription::Text() const
{
    if (said_.empty())
        return std::string("Empty ") + background_ + " picture.";
    return more_ ? words_ + " And more." : words_;
}
