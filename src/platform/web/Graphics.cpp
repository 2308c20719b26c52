// SPDX-License-Identifier: MIT
// The canvas painted in the module's own memory: rectangles, lines and
// polygons by AGG's scanline rasteriser with binary coverage (no
// anti-aliasing), so that the picture holds only the colours drawn, and the
// labels in FreeType's monochrome, hinted glyphs of DejaVu Sans. The page
// paints the canvas from these pixels (picture.js).
#include "platform/Graphics.h"

#include "platform/web/Toolkit.h"

#include <agg_clip_liang_barsky.h>
#include <agg_gamma_functions.h>
#include <agg_line_aa_basics.h>
#include <agg_math_stroke.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_primitives.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_bin.h>
#include <emscripten.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The label font's file, handed to the module by the page (boot.js).
// clang-format off
EM_JS(int, morvane_label_font_size, (), { return Module.labelFont.byteLength; });
EM_JS(void, morvane_copy_label_font, (Byte* to), { HEAPU8.set(new Uint8Array(Module.labelFont), to); });
// clang-format on

using PixelFormat = agg::pixfmt_rgba32;
using Renderer = agg::renderer_base<PixelFormat>;

agg::rgba8 Colour(TColor colour) { return agg::rgba8(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255, 255); }

// The bitmap's pixels as AGG draws on them: opaque RGBA rows.
class Surface {
public:
    explicit Surface(BitmapPixels& pixels)
        : buffer_(pixels.rgba.data(), unsigned(pixels.width), unsigned(pixels.height), 4 * pixels.width),
          format_(buffer_), renderer_(format_)
    {
    }

    Renderer& renderer() { return renderer_; }
    const agg::rendering_buffer& buffer() const { return buffer_; }

private:
    agg::rendering_buffer buffer_;
    PixelFormat format_;
    Renderer renderer_;
};

// A pixel is drawn where the shape covers at least half of it: AGG's
// scanline rasteriser with its coverage cut at a threshold. It clips in
// floating point, as the canvas takes any int.
void FillPolygon(Renderer& renderer, const std::vector<agg::point_d>& corners, TColor colour)
{
    agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl> rasteriser;
    rasteriser.clip_box(0, 0, renderer.width(), renderer.height());
    rasteriser.gamma(agg::gamma_threshold(0.5));
    rasteriser.move_to_d(corners.front().x, corners.front().y);
    for (auto corner = corners.begin() + 1; corner != corners.end(); ++corner)
        rasteriser.line_to_d(corner->x, corner->y);
    agg::scanline_bin scanline;
    agg::render_scanlines_bin_solid(rasteriser, scanline, renderer, Colour(colour));
}

// A slanted line of a pen wider than one pixel: the stroke's outline with
// flat ends, from pixel centres for an odd width and from pixel corners for
// an even one.
void StrokeWide(Renderer& renderer, TPoint from, TPoint to, int width, TColor colour)
{
    const double centre = width % 2 ? 0.5 : 0;
    agg::vertex_dist start(from.X + centre, from.Y + centre), end(to.X + centre, to.Y + centre);
    const double length = agg::calc_distance(start.x, start.y, end.x, end.y);
    agg::math_stroke<agg::pod_bvector<agg::point_d>> stroke;
    stroke.width(width);
    stroke.line_cap(agg::butt_cap);
    agg::pod_bvector<agg::point_d> cap;
    std::vector<agg::point_d> corners;
    for (const auto& [a, b] : {std::pair(start, end), std::pair(end, start)}) {
        stroke.calc_cap(cap, a, b, length);
        for (unsigned i = 0; i < cap.size(); ++i)
            corners.push_back(cap[i]);
    }
    FillPolygon(renderer, corners, colour);
}

// A slanted line of one pixel: Bresenham's, from the end with the smaller
// coordinate along its longer side up to, not including, the other.
void StrokeThin(Renderer& renderer, TPoint from, TPoint to, TColor colour)
{
    const bool alongX = std::abs(to.X - from.X) >= std::abs(to.Y - from.Y);
    if (alongX ? to.X < from.X : to.Y < from.Y)
        std::swap(from, to);
    // From pixel centres, cut to the pixels just around the bitmap, so that
    // an end moved by the cut lies outside it: the interpolator steps
    // through every pixel of what it is given.
    double x1 = from.X + 0.5, y1 = from.Y + 0.5, x2 = to.X + 0.5, y2 = to.Y + 0.5;
    const agg::rect_d around(-1, -1, renderer.width() + 1, renderer.height() + 1);
    if (agg::clip_line_segment(&x1, &y1, &x2, &y2, around) >= 4)
        return;
    agg::renderer_primitives<Renderer> primitives(renderer);
    primitives.line_color(Colour(colour));
    const auto subpixel = [](double coordinate) {
        return int(std::lround(coordinate * double(agg::line_subpixel_scale)));
    };
    primitives.line(subpixel(x1), subpixel(y1), subpixel(x2), subpixel(y2), false);
}

// The label font: DejaVu Sans at 11 pixels (8 points at 96 pixels per
// inch), its glyphs hinted by the font's own instructions for black and
// white, as the desktop's FreeType draws them.
class LabelFont {
public:
    static constexpr int PixelSize = 11;

    static LabelFont& Get()
    {
        static LabelFont font;
        return font;
    }

    // The width is the glyphs' exact advances summed and then rounded; the
    // height the rounded ascent and descent.
    TPoint Extent(const std::string& text)
    {
        double width = 0;
        for (const char character : text)
            width += Glyph(Byte(character)).advance;
        return {int(std::lround(width)), ascent_ + descent_};
    }

    // Each glyph at the whole pixel left of its exact origin, as Qt places
    // them: the labels are the desktop's to the pixel.
    void Draw(Renderer& renderer, int x, int y, const std::string& text, TColor colour)
    {
        const long long baseline = (long long)y + ascent_;
        double pen = x;
        for (const char character : text) {
            const GlyphImage& glyph = Glyph(Byte(character));
            const long long left = (long long)std::floor(pen) + glyph.left, top = baseline - glyph.top;
            pen += glyph.advance;
            // Far off the bitmap, where its coordinates would not fit AGG's.
            if (left + glyph.width < 0 || left > renderer.width() || top + glyph.rows < 0 || top > renderer.height())
                continue;
            for (int row = 0; row < glyph.rows; ++row) {
                const Byte* bits = glyph.bits.data() + row * glyph.pitch;
                const auto set = [&](int at) { return at < glyph.width && (bits[at / 8] & (0x80 >> at % 8)); };
                for (int bit = 0; bit < glyph.width; ++bit) {
                    if (!set(bit))
                        continue;
                    const int start = bit;
                    while (set(bit + 1))
                        ++bit;
                    renderer.copy_hline(int(left + start), int(top + row), int(left + bit), Colour(colour));
                }
            }
        }
    }

private:
    struct GlyphImage {
        double advance = 0;
        int left = 0, top = 0, width = 0, rows = 0, pitch = 0;
        std::vector<Byte> bits;
    };

    LabelFont() : file_(std::size_t(morvane_label_font_size()))
    {
        morvane_copy_label_font(file_.data());
        Check(FT_Init_FreeType(&library_), "FreeType cannot start");
        Check(FT_New_Memory_Face(library_, file_.data(), FT_Long(file_.size()), 0, &face_),
              "the label font cannot be read");
        Check(FT_Set_Pixel_Sizes(face_, 0, PixelSize), "the label font has no outlines");
        const double scale = double(PixelSize) / face_->units_per_EM;
        ascent_ = int(std::lround(face_->ascender * scale));
        descent_ = int(std::lround(-face_->descender * scale));
    }
    ~LabelFont()
    {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }

    static void Check(FT_Error error, const char* what)
    {
        if (error)
            throw std::runtime_error(std::string("morvane: ") + what + " (FreeType error " + std::to_string(error) +
                                     ")");
    }

    // The glyph of a Latin-1 character with its exact (linear) advance;
    // kept, as every click draws the same labels again.
    const GlyphImage& Glyph(Byte character)
    {
        if (const auto found = glyphs_.find(character); found != glyphs_.end())
            return found->second;
        Check(FT_Load_Char(face_, character, FT_LOAD_TARGET_MONO), "a label's glyph cannot be loaded");
        FT_GlyphSlot slot = face_->glyph;
        Check(FT_Render_Glyph(slot, FT_RENDER_MODE_MONO), "a label's glyph cannot be drawn");
        GlyphImage glyph{slot->linearHoriAdvance / 65536.0,
                         slot->bitmap_left,
                         slot->bitmap_top,
                         int(slot->bitmap.width),
                         int(slot->bitmap.rows),
                         std::abs(slot->bitmap.pitch),
                         {}};
        glyph.bits.assign(slot->bitmap.buffer, slot->bitmap.buffer + glyph.rows * glyph.pitch);
        return glyphs_.emplace(character, std::move(glyph)).first->second;
    }

    std::vector<Byte> file_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int ascent_ = 0, descent_ = 0;
    std::map<Byte, GlyphImage> glyphs_;
};

// The pixels from (x1, y1) up to, not including, column x2 and row y2, in
// 64 bits, as a box's far side may lie past the int range.
void FillBox(Renderer& renderer, long long x1, long long y1, long long x2, long long y2, TColor colour)
{
    const auto inside = [](long long coordinate, unsigned size) {
        return int(std::clamp(coordinate, -1LL, size + 1LL));
    };
    x1 = inside(x1, renderer.width());
    x2 = inside(x2, renderer.width());
    y1 = inside(y1, renderer.height());
    y2 = inside(y2, renderer.height());
    if (x2 > x1 && y2 > y1)
        renderer.copy_bar(int(x1), int(y1), int(x2 - 1), int(y2 - 1), Colour(colour));
}

}  // namespace

void TCanvas::PaintLine(TPoint from, TPoint to)
{
    Surface surface(*bitmap_.pixels_);
    const int width = Pen.Width;
    if (from.Y == to.Y || from.X == to.X) {
        // The rectangle of pixels the canvas promises.
        const long long inner = width / 2;
        const long long length = std::max(
            {std::llabs((long long)to.X - from.X), std::llabs((long long)to.Y - from.Y), 1LL});
        if (from.Y == to.Y) {
            const long long left = std::min(from.X, to.X);
            FillBox(surface.renderer(), left, from.Y - inner, left + length, from.Y - inner + width, Pen.Color);
        } else {
            const long long top = std::min(from.Y, to.Y);
            FillBox(surface.renderer(), from.X - inner, top, from.X - inner + width, top + length, Pen.Color);
        }
    } else if (width > 1) {
        StrokeWide(surface.renderer(), from, to, width, Pen.Color);
    } else {
        StrokeThin(surface.renderer(), from, to, Pen.Color);
    }
}

TPoint TCanvas::TextExtent(const std::string& text) { return LabelFont::Get().Extent(text); }

void TCanvas::PaintText(int x, int y, const std::string& text)
{
    LabelFont& font = LabelFont::Get();
    Surface surface(*bitmap_.pixels_);
    const TPoint box = font.Extent(text);
    FillBox(surface.renderer(), x, y, x + (long long)box.X, y + (long long)box.Y, Brush.Color);
    font.Draw(surface.renderer(), x, y, text, Font.Color);
}

void TCanvas::PaintRectangle(int x1, int y1, int x2, int y2)
{
    Surface surface(*bitmap_.pixels_);
    FillBox(surface.renderer(), x1, y1, x2, y2, Brush.Color);
    // The outline: the four sides as lines of the pen along the pixels of
    // the rectangle's edge.
    const long long inner = Pen.Width / 2, outer = Pen.Width - inner;
    const long long right = x2 - 1LL, bottom = y2 - 1LL;
    FillBox(surface.renderer(), x1 - inner, y1 - inner, right + outer, y1 + outer, Pen.Color);
    FillBox(surface.renderer(), x1 - inner, bottom - inner, right + outer, bottom + outer, Pen.Color);
    FillBox(surface.renderer(), x1 - inner, y1 - inner, x1 + outer, bottom + outer, Pen.Color);
    FillBox(surface.renderer(), right - inner, y1 - inner, right + outer, bottom + outer, Pen.Color);
}

TBitmap::TBitmap() : pixels_(std::make_unique<BitmapPixels>()) {}

TBitmap::~TBitmap() = default;

void TBitmap::Resize(int width, int height)
{
    width_ = width;
    height_ = height;
    BitmapPixels resized;
    resized.width = std::max(width, 0);
    resized.height = std::max(height, 0);
    resized.rgba.resize(std::size_t(resized.width) * std::size_t(resized.height) * 4);
    if (HasPixels()) {
        Surface surface(resized);
        surface.renderer().clear(agg::rgba8(0, 0, 0, 255));
        if (pixels_->width > 0 && pixels_->height > 0)
            surface.renderer().copy_from(Surface(*pixels_).buffer());
    }
    pixels_->rgba = std::move(resized.rgba);
    pixels_->width = resized.width;
    pixels_->height = resized.height;
    pixels_->image = {pixels_->rgba.data(), pixels_->width, pixels_->height};
    Changed();
}

TColor TBitmap::PixelInside(int x, int y) const
{
    const Byte* pixel = pixels_->rgba.data() + 4 * (std::size_t(y) * std::size_t(width_) + std::size_t(x));
    return PackColor(pixel[0], pixel[1], pixel[2]);
}
