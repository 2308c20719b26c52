// SPDX-License-Identifier: MIT
// The canvas painted with QPainter on a QImage.
#include "platform/Graphics.h"

#include "platform/qt/Toolkit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStaticText>

#include <cmath>
#include <cstdint>
#include <unordered_map>

QColor ToQColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

namespace {

// 8 points at the screen's resolution: 11 pixels at 96 pixels per inch.
const QFont& CanvasFont()
{
    static const QFont font = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double pixelsPerInch = screen ? screen->logicalDotsPerInchY() : 96.0;
        QFont f;
        f.setFamilies({"MS Sans Serif", "DejaVu Sans"});
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(int(std::lround(8 * pixelsPerInch / 72)));
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }();
    return font;
}

const QFontMetrics& CanvasFontMetrics()
{
    static const QFontMetrics metrics(CanvasFont());
    return metrics;
}

// Asking the metrics goes through Qt's font cache, and every label asks.
int TextHeight()
{
    static const int height = CanvasFontMetrics().height();
    return height;
}

struct TextLayout {
    QStaticText text;
    int width = 0;
};

// Laying out a text costs more than drawing it, and the same few labels
// come back on every click.
const TextLayout& LayoutOf(const std::string& text)
{
    static std::unordered_map<std::string, TextLayout> layouts;
    if (layouts.size() >= 1024)
        layouts.clear();
    auto [entry, added] = layouts.try_emplace(text);
    if (added) {
        const QString qtext = QString::fromStdString(text);
        entry->second.text.setText(qtext);
        entry->second.text.setTextFormat(Qt::PlainText);
        entry->second.text.prepare(QTransform(), CanvasFont());
        entry->second.width = CanvasFontMetrics().horizontalAdvance(qtext);
    }
    return entry->second;
}

}  // namespace

void TCanvas::PaintLine(TPoint from, TPoint to)
{
    QPainter painter(&Toolkit::Image(bitmap_));
    painter.setPen(QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from.X, from.Y, to.X, to.Y);
}

TPoint TCanvas::TextExtent(const std::string& text) { return {LayoutOf(text).width, TextHeight()}; }

void TCanvas::PaintText(int x, int y, const std::string& text)
{
    const TextLayout& layout = LayoutOf(text);
    QPainter painter(&Toolkit::Image(bitmap_));
    painter.setFont(CanvasFont());
    painter.fillRect(x, y, layout.width, TextHeight(), ToQColor(Brush.Color));
    painter.setPen(ToQColor(Font.Color));
    painter.drawStaticText(x, y, layout.text);
}

void TCanvas::PaintRectangle(int x1, int y1, int x2, int y2)
{
    QPainter painter(&Toolkit::Image(bitmap_));
    painter.setPen(QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(ToQColor(Brush.Color));
    // A stroked QRect covers one pixel more than its size each way.
    painter.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

TBitmap::TBitmap() : pixels_(std::make_unique<BitmapPixels>()) {}

TBitmap::~TBitmap() = default;

// 32-bit words of which 24 bits hold colour: Qt paints those directly, while
// a packed 3-byte format takes a slow generic path that even hands each tall
// line to a thread pool.
void TBitmap::Resize(int width, int height)
{
    width_ = width;
    height_ = height;
    if (!HasPixels()) {
        pixels_->image = QImage();
    } else {
        QImage resized(width_, height_, QImage::Format_RGB32);
        resized.fill(Qt::black);
        QPainter(&resized).drawImage(0, 0, pixels_->image);
        pixels_->image = std::move(resized);
    }
    Changed();
}

TColor TBitmap::PixelInside(int x, int y) const
{
    const QRgb rgb = pixels_->image.pixel(x, y);
    return PackColor(Byte(qRed(rgb)), Byte(qGreen(rgb)), Byte(qBlue(rgb)));
}
