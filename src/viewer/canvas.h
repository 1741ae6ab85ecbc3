// The drawing surface of the plot viewer: indexed 16-colour pixels in memory with the graphics
// primitives the viewer draws with, in the manner of the BASIC graphics statements (a world
// window, dash-masked lines, circle arcs, relative pen strings, text in character cells).
#pragma once

#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/plotview.h"
#include "platform/frontend.h"
#include "platform/picture.h"

namespace platrix {


struct CanvasPoint {
  double x = 0;
  double y = 0;
  bool operator==(const CanvasPoint&) const = default;
};

class Canvas {
 public:
  // Usually 640 x 350 (EGA: text cells 8 x 14, 25 rows) or 640 x 480 (VGA: cells 8 x 16, 30
  // rows). Sizes are held to 0..8192 each way so a wrong size cannot claim the whole memory.
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int CellHeight() const { return cellHeight_; }
  int TextRows() const { return cellHeight_ > 0 ? height_ / cellHeight_ : 0; }
  int TextCols() const { return width_ / 8; }

  // Fills every pixel with the colour, blanks the text rows and puts the pen at the centre of the
  // canvas, as a screen clear does. The window stays.
  void Clear(int colour = 0);

  // The colour of a pixel (pixel coordinates, 0,0 top left); 0 outside the canvas.
  uint8_t Pixel(int x, int y) const;
  // One byte a pixel, row after row from the top.
  std::span<const uint8_t> Data() const { return pixels_; }

  // World coordinates: x grows to the right and y upward; x1..x2 spans the canvas from its
  // left to its right pixel and y1..y2 from its bottom to its top pixel (either order). A window
  // without width or height is refused and the old mapping stays.
  bool SetWindow(double x1, double y1, double x2, double y2);
  // Back to pixel coordinates (y downward).
  void ResetWindow();
  bool HasWindow() const { return hasWindow_; }
  CanvasPoint ToPixel(double x, double y) const;
  CanvasPoint ToWorld(double px, double py) const;

  // The last point referenced, in world coordinates: where the pen strings start.
  CanvasPoint Pen() const { return pen_; }
  void MoveTo(double x, double y) { pen_ = {x, y}; }

  // All drawing takes world coordinates, clips to the canvas and uses colours 0..15 (higher
  // bits ignored).
  void PSet(double x, double y, int colour);
  // The mask is applied from its most significant bit for the first pixel along the line and
  // repeats every 16 pixels; a set bit draws the pixel. The pen ends at (x2, y2).
  void Line(double x1, double y1, double x2, double y2, int colour, uint16_t mask = 0xFFFF);
  // A circle, or the arc counter-clockwise from startAngle to endAngle (radians from east); the
  // arc may run across angle 0. The radius is in world x units and the circle is round in world
  // units. Angles are taken modulo a full turn; a span of a full turn or more is the whole
  // circle. The pen ends at the centre.
  void Circle(double cx, double cy, double radius, int colour, double startAngle = 0,
              double endAngle = 2 * std::numbers::pi);
  // A pen string in pixels from the pen: U D L R E F G H with an optional length (1 if none),
  // M x,y to pixel x,y or M +x,-y relative (a sign on x makes it relative), prefixes B (move only)
  // and N (come back afterwards), C colour, S scale (lengths x n/4). Blanks and ";" separate.
  // The pen ends at the world point of the last pixel. A command it does not know stops the
  // string there and gives false.
  bool Draw(std::string_view pen, int colour);

  // Code page 437 text in the character cells (row and column from 1), the glyphs in the colour
  // on background 0; what does not fit is left off. The cells remember the characters.
  void PutText(int row, int col, std::string_view text, int colour);
  // A text row's characters and attributes, one a column; blank with attribute 0 where no text
  // was written.
  std::string TextRow(int row) const;
  std::string AttrRow(int row) const;

  // A label at a world point, for the presenters whose dots are too coarse for the drawn digits
  // (the point numbers); one outside the canvas is left off. Clear removes them.
  void AddLabel(double x, double y, std::string text, int colour);
  const std::vector<PictureLabel>& Labels() const { return labels_; }

 private:
  void Plot(int x, int y, uint8_t colour) { pixels_[static_cast<size_t>(y) * width_ + x] = colour; }
  void PixelLine(double x1, double y1, double x2, double y2, uint8_t colour, uint16_t mask);
  void PixelArc(double cx, double cy, double rx, double ry, double start, double sweep,
                uint8_t colour);
  bool Inside(double px, double py) const;

  int width_;
  int height_;
  int cellHeight_;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> textChars_;
  std::vector<uint8_t> textAttrs_;
  bool hasWindow_ = false;
  double winX1_ = 0, winY1_ = 0, winX2_ = 1, winY2_ = 1;
  double scaleX_ = 1, scaleY_ = 1;  // pixels per world unit
  CanvasPoint pen_;
  std::vector<PictureLabel> labels_;
};

// A canvas as the console shows and snapshots it; the canvas must outlive the view.
class CanvasView final : public GraphicsView, public PixelSource {
 public:
  explicit CanvasView(const Canvas& canvas) : canvas_(canvas) {}

  bool WritePng(const std::string& path) const override;
  // The same PNG in memory, for a writer that puts it in place whole.
  std::string PngBytes() const;
  const PixelSource& Pixels() const override { return *this; }
  int TextRowCount() const override { return canvas_.TextRows(); }
  std::string TextRow(int row) const override { return canvas_.TextRow(row); }
  std::string AttrRow(int row) const override { return canvas_.AttrRow(row); }
  std::vector<PictureLabel> Labels() const override { return canvas_.Labels(); }

  int Width() const override { return canvas_.Width(); }
  int Height() const override { return canvas_.Height(); }
  uint8_t Pixel(int x, int y) const override { return canvas_.Pixel(x, y); }

 private:
  const Canvas& canvas_;
};

}  // namespace platrix
