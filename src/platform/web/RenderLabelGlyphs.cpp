// SPDX-License-Identifier: MIT
// Run when the module is built, under node: draws each Latin-1 glyph of the
// label font with FreeType, as the labels show them, and writes them as a
// source of LabelGlyphs.h's tables.
//   RenderLabelGlyphs FONT OUTPUT
#include "platform/web/LabelGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Any FreeType failure ends the run at once with status 1 and names the step, so no partial tables
// are written.
void Check(FT_Error error, const std::string& what)
{
    if (error) {
        std::fprintf(stderr, "RenderLabelGlyphs: %s (FreeType error %d)\n", what.c_str(), error);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: RenderLabelGlyphs FONT OUTPUT\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    // The whole file as bytes; a missing file and an empty one both leave this empty and are
    // reported alike.
    const std::vector<FT_Byte> font{std::istreambuf_iterator<char>(file), {}};
    if (font.empty()) {
        std::fprintf(stderr, "RenderLabelGlyphs: %s cannot be read\n", argv[1]);
        return 1;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Check(FT_Init_FreeType(&library), "FreeType cannot start");
    Check(FT_New_Memory_Face(library, font.data(), FT_Long(font.size()), 0, &face), "the font cannot be read");
    // A width of 0 takes the height, so the glyphs are drawn at the labels' pixel size.
    Check(FT_Set_Pixel_Sizes(face, 0, LabelPixelSize), "the font has no outlines");
    // Font units to pixels: with 2048 units to the EM, an ascender of 1024 becomes lround(5.5) =
    // 6.
    const double scale = double(LabelPixelSize) / face->units_per_EM;

    std::string glyphs, bits;
    std::size_t bitsAt = 0;
    // Each code from 0 to 255 in order, so an entry's index in the table is its character.
    for (unsigned character = 0; character < 256; ++character) {
        Check(FT_Load_Char(face, character, FT_LOAD_TARGET_MONO), "glyph " + std::to_string(character));
        const FT_GlyphSlot slot = face->glyph;
        Check(FT_Render_Glyph(slot, FT_RENDER_MODE_MONO), "glyph " + std::to_string(character));
        const int pitch = std::abs(slot->bitmap.pitch);
        // The glyph's bits are pitch times rows bytes; a glyph with no rows adds none.
        const std::size_t size = std::size_t(pitch) * slot->bitmap.rows;
        // One initialiser in TLabelGlyph's field order; after glyphs of 12 and 8 bytes, the
        // third's bitsAt is 20.
        glyphs += "    {" + std::to_string(slot->linearHoriAdvance) + ", " + std::to_string(slot->bitmap_left) + ", " +
                  std::to_string(slot->bitmap_top) + ", " + std::to_string(slot->bitmap.width) + ", " +
                  std::to_string(slot->bitmap.rows) + ", " + std::to_string(pitch) + ", " + std::to_string(bitsAt) +
                  "},\n";
        for (std::size_t i = 0; i < size; ++i)
            bits += std::to_string(slot->bitmap.buffer[i]) + (i + 1 < size ? ", " : ",\n");
        bitsAt += size;
    }

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "RenderLabelGlyphs: %s cannot be written\n", argv[2]);
        return 1;
    }
    // The bits array ends in a 0 after the last comma, so it has an element even when no glyph has
    // bits; %ld takes lround's long.
    std::fprintf(out,
                 "// Made by RenderLabelGlyphs from the label font when the module was built.\n"
                 "#include \"platform/web/LabelGlyphs.h\"\n\n"
                 "const int LabelAscent = %ld;\nconst int LabelDescent = %ld;\n\n"
                 "const TLabelGlyph LabelGlyphs[256] = {\n%s};\n\n"
                 "const std::uint8_t LabelGlyphBits[] = {\n%s0};\n",
                 std::lround(face->ascender * scale), std::lround(-face->descender * scale), glyphs.c_str(),
                 bits.c_str());
    // A failed close counts as a failed write and shows in the exit status.
    const bool written = std::fclose(out) == 0;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return written ? 0 : 1;
}
