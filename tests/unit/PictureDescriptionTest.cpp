// SPDX-License-Identifier: MIT
// The words and numbers of the picture's text alternative, without a window.
#include "PictureDescription.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>
#include <version>

// Where the library has it, for Doubles too.
#if __cpp_lib_to_chars >= 201611L
#include <charconv>
#endif

namespace {

// Where to_chars is missing, NumberText is the search; elsewhere the
// search is held to the same texts.
TEST(NumberText, IsTheShortestTextInTheFormOfToChars)
{
    // Both functions must give these texts, which take to_chars' shortest form: fixed or
    // scientific, whichever has fewer characters, with at least two exponent digits. 1e-4 gives
    // "1e-04" (5 characters) over "0.0001" (6); 10000 ties at 5 and stays fixed; 1e5 gives "1e+05"
    // over "100000".
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {4, "4"},
        {-1, "-1"},
        {0, "0"},
        {-0.0, "-0"},
        {2.5, "2.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {0.001, "0.001"},
        {-1000, "-1000"},
        {1e-4, "1e-04"},
        {1e-7, "1e-07"},
        {10000, "10000"},
        {1e5, "1e+05"},
        {1e21, "1e+21"},
        {1e31, "1e+31"},
        {123456789012345680000.0, "123456789012345683968"},  // fixed is shorter, and whole numbers come in full
        {0.30000000000000004, "0.30000000000000004"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {std::ldexp(1.0, -1017), "7.120236347223045e-307"},  // the nearest 16 digits, ...44e-307, read back as another
        {inf, "inf"},
        {-inf, "-inf"},
        {std::nan(""), "nan"},
        {-std::nan(""), "-nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value), c.text) << "for " << c.text;
        EXPECT_EQ(SearchedNumberText(c.value), c.text) << "for " << c.text;
    }
}

#if __cpp_lib_to_chars >= 201611L
// Thirty-two characters hold the longest shortest text, such as "-1.7976931348623157e+308" at 24.
// The string runs from the start of the buffer to the end pointer to_chars returns, so no
// terminator is needed.
std::string ToCharsText(double value)
{
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// Where the search can go wrong, both signs of each: at a power of two the
// Double below is nearer than the one above; beside a power of ten the
// count of digits changes; between 1e-5 and 1e-4, and 1e15 and 1e22, the
// form; and the ends of the normal and subnormal ranges.
std::vector<double> HardDoubles()
{
    std::vector<double> values;
    // Each value is added with its two neighbouring Doubles and with both signs. An infinity, such
    // as the neighbour above the largest Double, is left out.
    auto withNeighbours = [&](double value) {
        for (const double each : {value, std::nextafter(value, 0.0), std::nextafter(value, HUGE_VAL)})
            if (std::isfinite(each)) {
                values.push_back(each);
                values.push_back(-each);
            }
    };
    // These are every power of two from the smallest subnormal to the largest exponent.
    for (int exponent = -1074; exponent <= 1023; ++exponent)
        withNeighbours(std::ldexp(1.0, exponent));
    for (int exponent = -323; exponent <= 308; ++exponent)
        for (const int first : {1, 2, 5, 9})
            withNeighbours(first * std::pow(10.0, exponent));
    // The step adds up in Double; each value only needs to fall inside the range.
    for (double value = 1e-5; value < 1e-4; value += 3.7e-7)
        withNeighbours(value);
    for (double value = 1e15; value < 1e22; value *= 1.37)
        withNeighbours(std::nearbyint(value));
    for (const double value :
         {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
          std::numeric_limits<double>::denorm_min(), std::nextafter(std::numeric_limits<double>::min(), 0.0),
          9007199254740993.0, 0.1 + 0.2, 1.0 / 3, 2.0 / 3})
        withNeighbours(value);
    return values;
}

// Any Doubles, the special ones included, and decimals of every size, as
// typed and as computed.
std::vector<double> RandomDoubles()
{
    std::vector<double> values;
    // A fixed seed gives the same values on every run, so any failure can be repeated.
    std::mt19937_64 random(1);
    std::uniform_int_distribution<int> small(-100000, 100000);
    std::uniform_int_distribution<int> decade(-30, 30);
    for (int i = 0; i < 50000; ++i) {
        // Random 64 bits cover every kind of Double, including NaNs, infinities and subnormals.
        values.push_back(std::bit_cast<double>(random()));
        values.push_back(small(random) / 1000.0);
        values.push_back(small(random) * std::pow(10.0, decade(random)));
        values.push_back(small(random) / 7.0 * std::pow(10.0, decade(random)));
    }
    return values;
}

TEST(NumberText, TheSearchAgreesWithToChars)
{
    // ASSERT stops at the first mismatch. The hexfloat form prints the Double's exact value.
    for (const auto& values : {HardDoubles(), RandomDoubles()})
        for (const double value : values)
            ASSERT_EQ(SearchedNumberText(value), ToCharsText(value)) << std::hexfloat << value;
}
#endif

// The nearest is picked even for colours that are off a web colour's values, as (250, 250, 10) is
// yellow and (200, 200, 200) is light grey.
TEST(ColourName, IsTheNearestOfTheSixteenWebColours)
{
    const struct {
        std::uint8_t r, g, b;
        const char* name;
    } cases[] = {
        {0, 160, 160, "teal"}, {160, 0, 160, "purple"},       {255, 0, 0, "red"},      {250, 250, 10, "yellow"},
        {0, 0, 0, "black"},    {200, 200, 200, "light grey"}, {100, 0, 0, "dark red"}, {0, 255, 255, "cyan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourName(c.r, c.g, c.b), c.name) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// The TTickScale fields read as step, power of ten, first label and last label. {0.1, -1, 1, 28}
// becomes "labels 1 to 28 times 10 to the power -1", and the step is not said.
TEST(PictureDescription, SaysEachThingInWorldCoordinates)
{
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {LineText({4, 1}, {0.5, -2.25}, 0, 0, 255), "blue line from (4, 1) to (0.5, -2.25)"},
        {TriangleText({0, 0}, {4, 1}, {1, 4}, 0, 160, 160), "teal triangle with corners (0, 0), (4, 1), (1, 4)"},
        {XAxisText(0, 3, 2, {0.1, -1, 1, 28}, 255, 0, 0),
         "red x axis along y = 2 from 0 to 3, labels 1 to 28 times 10 to the power -1"},
        {YAxisText(-1000, 1000, 0, {100, 2, -9, 8}, 160, 0, 160),
         "purple y axis along x = 0 from -1000 to 1000, labels -9 to 8 times 10 to the power 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// AddLine returns true when the thing is recorded and false for a repeat. With eight listed, the
// ninth new line still returns true but shows only as "And more."; the tenth returns false. Fill
// empties the list and names the new background.
TEST(PictureDescription, ListsEachThingOnceUpToEightThenSaysThereIsMore)
{
    TPictureDescription description;
    // A description starts as an empty white picture. Text capitalises each sentence and ends it
    // with a full stop.
    EXPECT_EQ(description.Text(), "Empty white picture.");
    EXPECT_TRUE(description.AddLine({0, 0}, {1, 1}, 255, 0, 0));
    EXPECT_FALSE(description.AddLine({0, 0}, {1, 1}, 255, 0, 0));
    EXPECT_TRUE(description.AddLine({0, 0}, {1, 1}, 0, 0, 255));
    EXPECT_EQ(description.Text(), "Red line from (0, 0) to (1, 1). Blue line from (0, 0) to (1, 1).");

    std::string lines = "Red line from (0, 0) to (1, 1). Blue line from (0, 0) to (1, 1).";
    for (int i = 2; i < 8; ++i) {
        EXPECT_TRUE(description.AddLine({0, 0}, {double(i), 1}, 0, 0, 0));
        lines += " Black line from (0, 0) to (" + std::to_string(i) + ", 1).";
    }
    EXPECT_TRUE(description.AddLine({0, 0}, {8, 1}, 0, 0, 0));
    EXPECT_FALSE(description.AddLine({0, 0}, {9, 1}, 0, 0, 0));
    EXPECT_EQ(description.Text(), lines + " And more.");

    description.Fill(0, 0, 0);
    EXPECT_EQ(description.Text(), "Empty black picture.");
    EXPECT_TRUE(description.AddLine({0, 0}, {1, 1}, 255, 0, 0));
    EXPECT_EQ(description.Text(), "Red line from (0, 0) to (1, 1).");
}

// Things are known by their numbers, said already exactly when their words
// would be the same.
TEST(PictureDescription, AThingIsSaidAlreadyWhenItsWordsAreTheSame)
{
    // Two payloads; Emscripten's libc++ has no std::bit_cast.
    double nan = 0, otherNan = 0;
    // The two NaNs have the same sign but different bits, and are copied into Doubles with memcpy.
    const std::uint64_t payloads[] = {0x7ff8000000000001, 0x7ff8000000000002};
    std::memcpy(&nan, &payloads[0], sizeof nan);
    std::memcpy(&otherNan, &payloads[1], sizeof otherNan);
    using Add = std::function<bool(TPictureDescription&)>;
    // Each helper wraps one Add call in a closure, so a case holds both calls to run on a fresh
    // description.
    auto line = [](TWorldPoint P, TWorldPoint Q, TRgb c) -> Add {
        return [=](TPictureDescription& d) { return d.AddLine(P, Q, c.R, c.G, c.B); };
    };
    auto triangle = [](TWorldPoint V1, TWorldPoint V2, TWorldPoint V3, TRgb c) -> Add {
        return [=](TPictureDescription& d) { return d.AddTriangle(V1, V2, V3, c.R, c.G, c.B); };
    };
    auto xAxis = [](TTickScale scale) -> Add {
        return [=](TPictureDescription& d) { return d.AddXAxis(-2, 9, 0, scale, 255, 0, 0); };
    };
    const TRgb teal{0, 160, 160};
    const TTickScale scale{1, 0, -2, 9};
    // A repeat is judged by the text alone. (0, 128, 128) is also named teal, and a change of step
    // leaves the words the same, so neither is added; 0 and -0, or NaNs of two signs, read
    // differently and are both kept.
    const struct {
        const char* what;
        Add first, second;
        bool secondAdds;
        std::string text;
    } cases[] = {
        {"another colour of one name", line({0, 0}, {1, 1}, teal), line({0, 0}, {1, 1}, {0, 128, 128}), false,
         "Teal line from (0, 0) to (1, 1)."},
        {"0 and -0", line({0, 0}, {1, 1}, teal), line({-0.0, 0}, {1, 1}, teal), true,
         "Teal line from (0, 0) to (1, 1). Teal line from (-0, 0) to (1, 1)."},
        {"NaNs of one sign", line({nan, 0}, {1, 1}, teal), line({otherNan, 0}, {1, 1}, teal), false,
         "Teal line from (nan, 0) to (1, 1)."},
        {"NaNs of two signs", line({nan, 0}, {1, 1}, teal), line({-nan, 0}, {1, 1}, teal), true,
         "Teal line from (nan, 0) to (1, 1). Teal line from (-nan, 0) to (1, 1)."},
        {"a triangle's corners in another order", triangle({0, 0}, {4, 1}, {1, 4}, teal),
         triangle({4, 1}, {1, 4}, {0, 0}, teal), true,
         "Teal triangle with corners (0, 0), (4, 1), (1, 4). Teal triangle with corners (4, 1), (1, 4), (0, 0)."},
        {"a line and a triangle of the same numbers", line({0, 0}, {1, 1}, teal),
         triangle({0, 0}, {1, 1}, {0, 0}, teal), true,
         "Teal line from (0, 0) to (1, 1). Teal triangle with corners (0, 0), (1, 1), (0, 0)."},
        {"an x and a y axis of the same numbers", xAxis(scale),
         [&](TPictureDescription& d) { return d.AddYAxis(-2, 9, 0, scale, 255, 0, 0); }, true,
         "Red x axis along y = 0 from -2 to 9, labels -2 to 9 times 10 to the power 0. "
         "Red y axis along x = 0 from -2 to 9, labels -2 to 9 times 10 to the power 0."},
        {"an axis with other labels", xAxis(scale), xAxis({0.1, -1, -20, 90}), true,
         "Red x axis along y = 0 from -2 to 9, labels -2 to 9 times 10 to the power 0. "
         "Red x axis along y = 0 from -2 to 9, labels -20 to 90 times 10 to the power -1."},
        {"an axis with another step only", xAxis(scale), xAxis({2, 0, -2, 9}), false,
         "Red x axis along y = 0 from -2 to 9, labels -2 to 9 times 10 to the power 0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh description for each case keeps earlier things from counting as repeats.
        TPictureDescription description;
        EXPECT_TRUE(c.first(description));
        EXPECT_EQ(c.second(description), c.secondAdds);
        EXPECT_EQ(description.Text(), c.text);
    }
}

}  // namespace
