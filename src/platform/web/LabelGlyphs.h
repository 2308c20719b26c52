// SPDX-License-Identifier: MIT
#pragma once
// The label font's glyphs: DejaVu Sans at 11 pixels (8 points at 96 pixels
// per inch), hinted by the font's own instructions for black and white, as
// the desktop's FreeType draws them. One font at one size in black and
// white gives the same bitmaps every time, so FreeType draws them when the
// module is built (RenderLabelGlyphs.cpp), not in the browser.

#include <cstdint>

inline constexpr int LabelPixelSize = 11;

struct TLabelGlyph {
    std::int32_t linearAdvance;  // exact, in 1/65536 of a pixel
    int left, top, width, rows, pitch;
    std::uint32_t bitsAt;  // the first row's place in LabelGlyphBits
};

// The rounded ascent and descent, the glyph of each Latin-1 character (the
// font's missing glyph where it has none) and their rows of bits, one bit a
// pixel, the leftmost the highest.
extern const int LabelAscent;
extern const int LabelDescent;
extern const TLabelGlyph LabelGlyphs[256];
extern const std::uint8_t LabelGlyphBits[];
