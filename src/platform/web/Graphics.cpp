// SPDX-License-Identifier: MIT
// The canvas painted with Skia's CanvasKit on a raster surface, with no
// anti-aliasing, so that the picture holds only the colours drawn.
#include "platform/Graphics.h"

#include "platform/web/Toolkit.h"

#include <emscripten.h>

#include <string>
#include <utility>

// The surfaces under their numbers, with the label font. The page hands the
// module CanvasKit (Module.canvasKit) and the font file (Module.labelFont).
// clang-format off
EM_JS(void, morvane_graphics_start, (), {
    const CK = Module.canvasKit;
    const typeface = CK.Typeface.MakeFreeTypeFaceFromData(Module.labelFont);
    // 8 points at 96 pixels per inch; the box's width is the exact advances
    // summed and then rounded, its height the rounded ascent and descent.
    const font = new CK.Font(typeface, 11);
    font.setEdging(CK.FontEdging.Alias);
    font.setLinearMetrics(true);
    font.setSubpixel(true);
    const metrics = font.getMetrics();
    const ascent = Math.round(-metrics.ascent);
    const fill = new CK.Paint();
    fill.setAntiAlias(false);
    fill.setStyle(CK.PaintStyle.Fill);
    const stroke = new CK.Paint();
    stroke.setAntiAlias(false);
    stroke.setStyle(CK.PaintStyle.Stroke);
    stroke.setStrokeCap(CK.StrokeCap.Butt);
    stroke.setStrokeJoin(CK.StrokeJoin.Miter);
    Module.morvaneGraphics = {
        CK, font, fill, stroke, ascent,
        height: ascent + Math.round(metrics.descent),
        surfaces: new Map(),
        next: 1,
        colour(packed) { return CK.Color(packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, 1); },
        free(entry) {
            entry.surface.delete();
            CK.Free(entry.memory);
        },
        // A view that a growth of CanvasKit's memory leaves empty, so made anew each time.
        pixels(entry) { return entry.memory.toTypedArray(); },
    };
});
// clang-format on

namespace {

void StartGraphics() { [[maybe_unused]] static const bool started = (morvane_graphics_start(), true); }

// clang-format off
EM_JS(int, morvane_surface_resize, (int surface, int width, int height), {
    const g = Module.morvaneGraphics;
    const old = g.surfaces.get(surface);
    g.surfaces.delete(surface);
    let id = 0;
    if (width > 0 && height > 0) {
        // Opaque 8-bit red, green and blue, in memory of CanvasKit's that
        // the pixels are read from directly.
        const info = {width, height, colorType: g.CK.ColorType.RGBA_8888, alphaType: g.CK.AlphaType.Opaque,
                      colorSpace: g.CK.ColorSpace.SRGB};
        const memory = g.CK.Malloc(Uint8Array, 4 * width * height);
        const made = g.CK.MakeRasterDirectSurface(info, memory, 4 * width);
        made.getCanvas().clear(g.CK.BLACK);
        if (old) {
            const kept = old.surface.makeImageSnapshot();
            made.getCanvas().drawImage(kept, 0, 0, null);
            kept.delete();
        }
        id = g.next++;
        g.surfaces.set(id, {surface: made, canvas: made.getCanvas(), memory, info, width, height});
    }
    if (old)
        g.free(old);
    return id;
});

EM_JS(void, morvane_surface_delete, (int surface), {
    const g = Module.morvaneGraphics;
    const entry = g && g.surfaces.get(surface);
    if (entry) {
        g.free(entry);
        g.surfaces.delete(surface);
    }
});

// Straight lines along a row or a column are the rectangle of pixels the
// canvas promises; others are stroked as a path, from pixel centres for an
// odd width.
EM_JS(void, morvane_surface_line, (int surface, int x1, int y1, int x2, int y2, int colour, int width), {
    const g = Module.morvaneGraphics;
    const entry = g.surfaces.get(surface);
    const inner = Math.floor(width / 2);
    if (y1 === y2 || x1 === x2) {
        g.fill.setColor(g.colour(colour));
        const length = Math.max(Math.abs(x2 - x1), Math.abs(y2 - y1), 1);
        const rect = y1 === y2
            ? g.CK.XYWHRect(Math.min(x1, x2), y1 - inner, length, width)
            : g.CK.XYWHRect(x1 - inner, Math.min(y1, y2), width, length);
        entry.canvas.drawRect(rect, g.fill);
        return;
    }
    const centre = width % 2 ? 0.5 : 0;
    g.stroke.setColor(g.colour(colour));
    g.stroke.setStrokeWidth(width <= 1 ? 0 : width);
    entry.canvas.drawLine(x1 + centre, y1 + centre, x2 + centre, y2 + centre, g.stroke);
});

EM_JS(int, morvane_text_width, (const char* text), {
    const g = Module.morvaneGraphics;
    const value = UTF8ToString(text);
    const widths = g.font.getGlyphWidths(g.font.getGlyphIDs(value));
    return Math.round(widths.reduce((sum, width) => sum + width, 0));
});

EM_JS(int, morvane_text_height, (), { return Module.morvaneGraphics.height; });

EM_JS(void, morvane_surface_text, (int surface, int x, int y, int width, const char* text, int colour, int background), {
    const g = Module.morvaneGraphics;
    const entry = g.surfaces.get(surface);
    g.fill.setColor(g.colour(background));
    entry.canvas.drawRect(g.CK.XYWHRect(x, y, width, g.height), g.fill);
    g.fill.setColor(g.colour(colour));
    entry.canvas.drawText(UTF8ToString(text), x, y + g.ascent, g.fill, g.font);
});

EM_JS(void, morvane_surface_rectangle, (int surface, int x1, int y1, int x2, int y2, int pen, int width, int brush), {
    const g = Module.morvaneGraphics;
    const entry = g.surfaces.get(surface);
    g.fill.setColor(g.colour(brush));
    entry.canvas.drawRect(g.CK.LTRBRect(x1, y1, x2, y2), g.fill);
    g.stroke.setColor(g.colour(pen));
    g.stroke.setStrokeWidth(width);
    entry.canvas.drawRect(g.CK.LTRBRect(x1 + 0.5, y1 + 0.5, x2 - 0.5, y2 - 0.5), g.stroke);
});

EM_JS(int, morvane_surface_pixel, (int surface, int x, int y), {
    const g = Module.morvaneGraphics;
    const entry = g.surfaces.get(surface);
    const pixels = g.pixels(entry);
    const at = 4 * (y * entry.width + x);
    return pixels[at] | (pixels[at + 1] << 8) | (pixels[at + 2] << 16);
});
// clang-format on

}  // namespace

BitmapPixels::~BitmapPixels()
{
    if (surface)
        morvane_surface_delete(surface);
}

void TCanvas::PaintLine(TPoint from, TPoint to)
{
    morvane_surface_line(Toolkit::Surface(bitmap_), from.X, from.Y, to.X, to.Y, int(Pen.Color), Pen.Width);
}

TPoint TCanvas::TextExtent(const std::string& text)
{
    StartGraphics();
    return {morvane_text_width(text.c_str()), morvane_text_height()};
}

void TCanvas::PaintText(int x, int y, const std::string& text)
{
    morvane_surface_text(Toolkit::Surface(bitmap_), x, y, TextExtent(text).X, text.c_str(), int(Font.Color),
                         int(Brush.Color));
}

void TCanvas::PaintRectangle(int x1, int y1, int x2, int y2)
{
    morvane_surface_rectangle(Toolkit::Surface(bitmap_), x1, y1, x2, y2, int(Pen.Color), Pen.Width, int(Brush.Color));
}

TBitmap::TBitmap() : pixels_(std::make_unique<BitmapPixels>()) {}

TBitmap::~TBitmap() = default;

void TBitmap::Resize(int width, int height)
{
    StartGraphics();
    width_ = width;
    height_ = height;
    pixels_->surface = morvane_surface_resize(pixels_->surface, width_, height_);
    Changed();
}

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return NoPixel;
    return TColor(morvane_surface_pixel(pixels_->surface, x, y));
}
