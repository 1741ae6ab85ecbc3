#include "viewer/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/png.h"
#include "viewer/font.h"

namespace platrix {
namespace {

constexpr int kMaxSide = 8192;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Pixel moves of the pen-string letters, one pixel of length (screen y grows downward).
struct PenMove {
  char command;
  int dx;
  int dy;
};
constexpr std::array<PenMove, 8> kPenMoves = {{
    {'U', 0, -1},
    {'D', 0, 1},
    {'L', -1, 0},
    {'R', 1, 0},
    {'E', 1, -1},
    {'F', 1, 1},
    {'G', -1, 1},
    {'H', -1, -1},
}};

// How far inside the half-pixel border of the canvas the far clipping edges lie.
constexpr double kEdgeInset = 1e-6;

// Longest pen-string length taken; more only moves off the canvas anyway.
constexpr double kMaxPenLength = 1e9;

// Segments an arc is cut into at most, so no radius can make a circle run for ages.
constexpr double kMaxArcSteps = 1 << 16;

bool Finite(double a, double b) {
  return std::isfinite(a) && std::isfinite(b);
}

double RoundPixel(double v) {
  return std::floor(v + 0.5);
}

uint8_t ColourIndex(int colour) {
  return static_cast<uint8_t>(colour & 15);
}

// Clips the segment to the box [lo, hiX] x [lo, hiY] (Liang-Barsky); false when nothing is left.
// A cut end is put on the edge it was cut at and only its other coordinate is computed, from
// the nearer original point, so far-away ends lose no more precision than they must.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double lo, double hiX,
                 double hiY) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (!Finite(dx, dy)) return false;
  const std::array<double, 4> p = {-dx, dx, -dy, dy};
  const std::array<double, 4> edge = {lo, hiX, lo, hiY};
  const std::array<double, 4> q = {x1 - lo, hiX - x1, y1 - lo, hiY - y1};
  double t0 = 0;
  double t1 = 1;
  int enter = -1;
  int leave = -1;
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      if (t > t1) return false;
      if (t > t0) {
        t0 = t;
        enter = k;
      }
    } else {
      if (t < t0) return false;
      if (t < t1) {
        t1 = t;
        leave = k;
      }
    }
  }
  const double ox1 = x1;
  const double oy1 = y1;
  const double ox2 = x2;
  const double oy2 = y2;
  auto onEdge = [&](int k, double& x, double& y) {
    if (k < 2) {
      x = edge[k];
      const bool first = std::fabs(ox1 - x) <= std::fabs(ox2 - x);
      y = first ? oy1 + (x - ox1) * (dy / dx) : oy2 + (x - ox2) * (dy / dx);
    } else {
      y = edge[k];
      const bool first = std::fabs(oy1 - y) <= std::fabs(oy2 - y);
      x = first ? ox1 + (y - oy1) * (dx / dy) : ox2 + (y - oy2) * (dx / dy);
    }
  };
  if (leave >= 0) onEdge(leave, x2, y2);
  if (enter >= 0) onEdge(enter, x1, y1);
  return Finite(x1, y1) && Finite(x2, y2);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(std::clamp(width, 0, kMaxSide)),
      height_(std::clamp(height, 0, kMaxSide)),
      cellHeight_(height_ <= kEgaHeight ? 14 : 16),
      pixels_(static_cast<size_t>(width_) * height_),
      textChars_(static_cast<size_t>(TextRows()) * TextCols(), ' '),
      textAttrs_(static_cast<size_t>(TextRows()) * TextCols(), 0) {
  Clear(0);
}

void Canvas::Clear(int colour) {
  std::fill(pixels_.begin(), pixels_.end(), ColourIndex(colour));
  std::fill(textChars_.begin(), textChars_.end(), ' ');
  std::fill(textAttrs_.begin(), textAttrs_.end(), 0);
  labels_.clear();
  pen_ = ToWorld(width_ / 2, height_ / 2);
}

void Canvas::AddLabel(double x, double y, std::string text, int colour) {
  const CanvasPoint p = ToPixel(x, y);
  if (!Inside(p.x, p.y)) return;
  labels_.push_back({static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                     std::move(text), ColourIndex(colour)});
}

uint8_t Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

bool Canvas::SetWindow(double x1, double y1, double x2, double y2) {
  if (!Finite(x1, y1) || !Finite(x2, y2) || x1 == x2 || y1 == y2) return false;
  const double left = std::min(x1, x2);
  const double right = std::max(x1, x2);
  const double bottom = std::min(y1, y2);
  const double top = std::max(y1, y2);
  const double sx = std::max(width_ - 1, 1) / (right - left);
  const double sy = std::max(height_ - 1, 1) / (top - bottom);
  if (!Finite(sx, sy) || sx == 0 || sy == 0) return false;
  hasWindow_ = true;
  winX1_ = left;
  winX2_ = right;
  winY1_ = bottom;
  winY2_ = top;
  scaleX_ = sx;
  scaleY_ = sy;
  return true;
}

void Canvas::ResetWindow() {
  hasWindow_ = false;
  scaleX_ = scaleY_ = 1;
}

CanvasPoint Canvas::ToPixel(double x, double y) const {
  if (!hasWindow_) return {x, y};
  return {(x - winX1_) * scaleX_, (winY2_ - y) * scaleY_};
}

CanvasPoint Canvas::ToWorld(double px, double py) const {
  if (!hasWindow_) return {px, py};
  return {winX1_ + px / scaleX_, winY2_ - py / scaleY_};
}

bool Canvas::Inside(double px, double py) const {
  return px >= 0 && py >= 0 && px <= width_ - 1 && py <= height_ - 1;
}

void Canvas::PSet(double x, double y, int colour) {
  pen_ = {x, y};
  CanvasPoint p = ToPixel(x, y);
  double px = RoundPixel(p.x);
  double py = RoundPixel(p.y);
  if (!Finite(px, py) || !Inside(px, py)) return;
  Plot(static_cast<int>(px), static_cast<int>(py), ColourIndex(colour));
}

void Canvas::Line(double x1, double y1, double x2, double y2, int colour, uint16_t mask) {
  pen_ = {x2, y2};
  CanvasPoint a = ToPixel(x1, y1);
  CanvasPoint b = ToPixel(x2, y2);
  PixelLine(a.x, a.y, b.x, b.y, ColourIndex(colour), mask);
}

void Canvas::PixelLine(double x1, double y1, double x2, double y2, uint8_t colour, uint16_t mask) {
  if (width_ == 0 || height_ == 0 || !Finite(x1, y1) || !Finite(x2, y2)) return;
  // The dash pattern counts from the line's own first pixel, also when clipping cuts that
  // pixel off, so a line looks the same however it is panned.
  const double startX = RoundPixel(x1);
  const double startY = RoundPixel(y1);
  const bool alongX = std::fabs(RoundPixel(x2) - startX) >= std::fabs(RoundPixel(y2) - startY);
  // The pixels are walked in one direction whichever end comes first, so that a line drawn
  // from one end is wiped out completely by the same line drawn from the other.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }

  // Clipping in floating point first keeps far-away points from overflowing the integer
  // stepping or making it walk millions of pixels off the canvas.
  // The far edges stay just inside the last pixel, which a point on them would round past.
  if (!ClipSegment(x1, y1, x2, y2, -0.5, width_ - 0.5 - kEdgeInset, height_ - 0.5 - kEdgeInset)) {
    return;
  }
  auto clampX = [&](double v) {
    return static_cast<int>(std::clamp(RoundPixel(v), 0.0, width_ - 1.0));
  };
  auto clampY = [&](double v) {
    return static_cast<int>(std::clamp(RoundPixel(v), 0.0, height_ - 1.0));
  };
  int ax = clampX(x1);
  int ay = clampY(y1);
  const int bx = clampX(x2);
  const int by = clampY(y2);
  // A pixel's place in the dash pattern: its distance along the line from the first end.
  auto phaseAt = [&](int x, int y) {
    const double along = alongX ? std::fabs(x - startX) : std::fabs(y - startY);
    return static_cast<int>(std::fmod(along, 16.0));
  };

  const int dx = std::abs(bx - ax);
  const int dy = -std::abs(by - ay);
  const int stepX = ax < bx ? 1 : -1;
  const int stepY = ay < by ? 1 : -1;
  int err = dx + dy;
  while (true) {
    if (mask & (0x8000u >> phaseAt(ax, ay))) Plot(ax, ay, colour);
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      ay += stepY;
    }
  }
}

void Canvas::Circle(double cx, double cy, double radius, int colour, double startAngle,
                    double endAngle) {
  pen_ = {cx, cy};
  if (!Finite(cx, cy) || !Finite(radius, startAngle) || !std::isfinite(endAngle)) return;
  double start = std::fmod(startAngle, kTwoPi);
  if (start < 0) start += kTwoPi;
  double sweep = endAngle - startAngle;
  if (std::fabs(sweep) >= kTwoPi) {
    sweep = kTwoPi;
  } else {
    sweep = std::fmod(sweep + kTwoPi, kTwoPi);
  }
  CanvasPoint c = ToPixel(cx, cy);
  const double r = std::fabs(radius);
  PixelArc(c.x, c.y, r * scaleX_, r * scaleY_, start, sweep, ColourIndex(colour));
}

void Canvas::PixelArc(double cx, double cy, double rx, double ry, double start, double sweep,
                      uint8_t colour) {
  if (width_ == 0 || height_ == 0 || !Finite(cx, cy) || !Finite(rx, ry)) return;
  const double lo = -0.5;
  const double hiX = width_ - 0.5;
  const double hiY = height_ - 0.5;
  if (cx + rx < lo || cx - rx > hiX || cy + ry < lo || cy - ry > hiY) return;
  auto at = [&](double t) {
    const double a = start + t;
    return CanvasPoint{cx + rx * std::cos(a), cy - ry * std::sin(a)};
  };

  // Only the parts of the arc inside the canvas are stepped along, so a huge radius costs no
  // more than the length it shows. The arc enters and leaves the canvas where it crosses the
  // canvas's edges.
  std::vector<double> cuts = {0, sweep};
  auto addCut = [&](double a) {
    double t = std::fmod(a - start + 2 * kTwoPi, kTwoPi);
    if (t > 0 && t < sweep) cuts.push_back(t);
  };
  for (double edge : {lo, hiX}) {
    if (rx == 0) break;
    const double c = (edge - cx) / rx;
    if (std::fabs(c) <= 1) {
      const double a = std::acos(c);
      addCut(a);
      addCut(kTwoPi - a);
    }
  }
  for (double edge : {lo, hiY}) {
    if (ry == 0) break;
    const double s = (cy - edge) / ry;
    if (std::fabs(s) <= 1) {
      const double a = std::asin(s);
      addCut(a);
      addCut(std::numbers::pi - a);
    }
  }
  std::sort(cuts.begin(), cuts.end());

  if (sweep == 0) {
    CanvasPoint p = at(0);
    PixelLine(p.x, p.y, p.x, p.y, colour, 0xFFFF);
    return;
  }
  const double radius = std::max({rx, ry, 1.0});
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double t0 = cuts[k];
    const double t1 = cuts[k + 1];
    if (t1 <= t0) continue;
    CanvasPoint mid = at((t0 + t1) / 2);
    if (mid.x < lo || mid.x > hiX || mid.y < lo || mid.y > hiY) continue;
    // A step of at most a pixel along the curve keeps each point next to the one before. The
    // points go round by a fixed rotation rather than a sine and cosine each, and a point next
    // to the last is set directly; only a gap (or the exactly computed end) takes a line.
    const double steps = std::clamp(std::ceil((t1 - t0) * radius), 1.0, kMaxArcSteps);
    const int n = static_cast<int>(steps);
    const double step = (t1 - t0) / steps;
    const double rotCos = std::cos(step);
    const double rotSin = std::sin(step);
    double cosA = std::cos(start + t0);
    double sinA = std::sin(start + t0);
    CanvasPoint from = at(t0);
    auto plotInside = [&](double x, double y) {
      if (x >= 0 && x < width_ && y >= 0 && y < height_)
        Plot(static_cast<int>(x), static_cast<int>(y), colour);
    };
    double lastX = RoundPixel(from.x);
    double lastY = RoundPixel(from.y);
    plotInside(lastX, lastY);
    for (int i = 1; i <= n; ++i) {
      const double c = cosA * rotCos - sinA * rotSin;
      sinA = sinA * rotCos + cosA * rotSin;
      cosA = c;
      const CanvasPoint to = i == n ? at(t1) : CanvasPoint{cx + rx * cosA, cy - ry * sinA};
      const double x = RoundPixel(to.x);
      const double y = RoundPixel(to.y);
      if (std::fabs(x - lastX) <= 1 && std::fabs(y - lastY) <= 1)
        plotInside(x, y);
      else
        PixelLine(from.x, from.y, to.x, to.y, colour, 0xFFFF);
      from = to;
      lastX = x;
      lastY = y;
    }
  }
}

bool Canvas::Draw(std::string_view pen, int colour) {
  CanvasPoint start = ToPixel(pen_.x, pen_.y);
  double x = RoundPixel(start.x);
  double y = RoundPixel(start.y);
  if (!Finite(x, y)) return false;
  uint8_t ink = ColourIndex(colour);
  double scale = 1;
  bool blind = false;
  bool comeBack = false;
  bool ok = true;
  size_t i = 0;

  auto upper = [](char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch; };
  auto skipBlanks = [&] {
    while (i < pen.size() && (pen[i] == ' ' || pen[i] == ';' || pen[i] == '\t')) ++i;
  };
  // A number with an optional sign; false when no digit follows.
  auto number = [&](double& value, bool& signed_) {
    skipBlanks();
    signed_ = false;
    bool negative = false;
    if (i < pen.size() && (pen[i] == '+' || pen[i] == '-')) {
      signed_ = true;
      negative = pen[i] == '-';
      ++i;
    }
    if (i >= pen.size() || pen[i] < '0' || pen[i] > '9') return false;
    value = 0;
    while (i < pen.size() && pen[i] >= '0' && pen[i] <= '9') {
      value = std::min(value * 10 + (pen[i] - '0'), kMaxPenLength);
      ++i;
    }
    if (negative) value = -value;
    return true;
  };
  auto stroke = [&](double nx, double ny) {
    if (!blind) PixelLine(x, y, nx, ny, ink, 0xFFFF);
    if (!comeBack) {
      x = nx;
      y = ny;
    }
    blind = comeBack = false;
  };

  while (ok) {
    skipBlanks();
    if (i >= pen.size()) break;
    const char command = upper(pen[i++]);
    const auto move = std::find_if(kPenMoves.begin(), kPenMoves.end(),
                                   [&](const PenMove& m) { return m.command == command; });
    double value = 0;
    bool signed_ = false;
    if (move != kPenMoves.end()) {
      size_t mark = i;
      double length = 1;
      if (number(value, signed_)) {
        length = value;
      } else {
        i = mark;
      }
      stroke(x + move->dx * length * scale, y + move->dy * length * scale);
      continue;
    }
    switch (command) {
      case 'B':
        blind = true;
        break;
      case 'N':
        comeBack = true;
        break;
      case 'M': {
        double mx = 0;
        double my = 0;
        bool relative = false;
        bool ignored = false;
        ok = number(mx, relative);
        skipBlanks();
        ok = ok && i < pen.size() && pen[i] == ',';
        if (!ok) break;
        ++i;
        ok = number(my, ignored);
        if (!ok) break;
        if (relative) {
          stroke(x + mx * scale, y + my * scale);
        } else {
          stroke(mx, my);
        }
        break;
      }
      case 'C':
        ok = number(value, signed_) && value >= 0;
        if (ok) ink = ColourIndex(static_cast<int>(value));
        break;
      case 'S':
        ok = number(value, signed_) && value >= 0;
        if (ok) scale = value == 0 ? 1 : value / 4;
        break;
      default:
        ok = false;
        break;
    }
  }
  pen_ = ToWorld(x, y);
  return ok;
}

void Canvas::PutText(int row, int col, std::string_view text, int colour) {
  if (row < 1 || row > TextRows()) return;
  const uint8_t ink = ColourIndex(colour);
  for (size_t k = 0; k < text.size(); ++k) {
    const long column = col + static_cast<long>(k);
    if (column < 1) continue;
    if (column > TextCols()) break;
    const uint8_t code = static_cast<uint8_t>(text[k]);
    const size_t cell = static_cast<size_t>(row - 1) * TextCols() + (column - 1);
    textChars_[cell] = code;
    textAttrs_[cell] = ink;
    std::span<const uint8_t> glyph = Cp437Glyph(cellHeight_, code);
    const int left = static_cast<int>(column - 1) * 8;
    const int top = (row - 1) * cellHeight_;
    for (int gy = 0; gy < cellHeight_; ++gy) {
      const uint8_t bits = glyph[static_cast<size_t>(gy)];
      for (int gx = 0; gx < 8; ++gx) Plot(left + gx, top + gy, (bits & (0x80 >> gx)) ? ink : 0);
    }
  }
}

std::string Canvas::TextRow(int row) const {
  if (row < 1 || row > TextRows()) return {};
  auto first = textChars_.begin() + static_cast<long>(row - 1) * TextCols();
  return std::string(first, first + TextCols());
}

std::string Canvas::AttrRow(int row) const {
  if (row < 1 || row > TextRows()) return {};
  auto first = textAttrs_.begin() + static_cast<long>(row - 1) * TextCols();
  return std::string(first, first + TextCols());
}

namespace {

std::array<uint32_t, 16> StandardPalette() {
  std::array<uint32_t, 16> palette{};
  for (int c = 0; c < 16; ++c) palette[static_cast<size_t>(c)] = StandardColourRgb(c);
  return palette;
}

}  // namespace

bool CanvasView::WritePng(const std::string& path) const {
  return WriteIndexedPng(path, canvas_.Width(), canvas_.Height(), canvas_.Data(),
                         StandardPalette());
}

std::string CanvasView::PngBytes() const {
  return IndexedPngBytes(canvas_.Width(), canvas_.Height(), canvas_.Data(), StandardPalette());
}

}  // namespace platrix
