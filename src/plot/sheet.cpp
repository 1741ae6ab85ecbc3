#include "plot/sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/angles.h"
#include "core/inversegeometry.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "core/plotview.h"
#include "core/store.h"
#include "core/text.h"
#include "formats/configfile.h"

namespace platrix {
namespace {

constexpr double kMargin = 0.5 * kPointsPerInch;        // paper edge to the border
constexpr double kTitleHeight = 1.25 * kPointsPerInch;  // the title block band
constexpr double kInset = 0.25 * kPointsPerInch;        // border to the drawing area
constexpr double kFitPadding = 0.25;                    // inches kept free round a fitted job
constexpr double kCourseSize = 7;
constexpr double kLabelSize = 6;
constexpr double kTableSize = 6.5;
constexpr double kTableRow = 9;
constexpr double kTableWidth = 3.0 * kPointsPerInch;
constexpr double kDashBit = 0.3 * kPointsPerInch / 16;  // one bit of a 16-bit linetype mask
constexpr const char* kDegree = "\xC2\xB0";
constexpr double kContourLabelSize = 6;
constexpr double kContourLabelSpacing = 4 * kPointsPerInch;  // along an index contour
constexpr double kContourLabelGap = 1.5;  // the contour stops this short of its label's ends

std::string Trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// The packed angle as the program prints it through its angle mask, in surveyors' marks:
// "45.3015" becomes 45°30'15", "45.30152" 45°30'15.2".
std::string DmsText(double degrees, int anglPrec) {
  const std::string printed = Trimmed(ShownAngle(DegreesToDms(degrees), anglPrec));
  const size_t dot = printed.find('.');
  if (dot == std::string::npos || printed.size() < dot + 5) return printed;
  std::string seconds = printed.substr(dot + 3, 2);
  if (printed.size() > dot + 5) seconds += "." + printed.substr(dot + 5);
  return printed.substr(0, dot) + kDegree + printed.substr(dot + 1, 2) + "'" + seconds + "\"";
}

std::string Feet(double value, int distPrec) {
  return Trimmed(FormatUsing(DistMask(distPrec), value)) + "'";
}

// Dash lengths of a linetype's 16-bit mask, on and off in turn from its top bit; empty for a
// solid line.
std::vector<double> Dashes(uint16_t mask) {
  if (mask == 0xFFFF || mask == 0) return {};
  std::vector<double> out;
  int bit = 15;
  // Start with an "on" run; a mask that starts off gets an on run of length 0.
  bool on = true;
  while (bit >= 0) {
    int run = 0;
    while (bit >= 0 && (((mask >> bit) & 1) != 0) == on) {
      ++run;
      --bit;
    }
    out.push_back(run * kDashBit);
    on = !on;
  }
  if (out.size() % 2 == 1) out.push_back(0);
  return out;
}

// Boxes and segments in cells of a uniform grid, for the label search.
class Occupancy {
 public:
  static constexpr int kTextWeight = 10;
  static constexpr int kMarkWeight = 1;
  explicit Occupancy(const Box& area) : area_(area) {
    cols_ = std::max(1, static_cast<int>(area.Width() / kCell) + 1);
    rows_ = std::max(1, static_cast<int>(area.Height() / kCell) + 1);
    cells_.resize(static_cast<size_t>(cols_ * rows_));
  }
  // A text counts more than a mark or a line, so that a label would rather touch linework
  // than another text.
  void AddBox(const Box& b, int weight = kTextWeight) {
    const int id = static_cast<int>(boxes_.size());
    boxes_.push_back(b);
    weights_.push_back(weight);
    ForCells(b, [&](Cell& c) {
      c.boxes.push_back(id);
      return true;
    });
  }
  void AddSegment(double x1, double y1, double x2, double y2) {
    const int id = static_cast<int>(segments_.size());
    segments_.push_back({x1, y1, x2, y2});
    // Only the cells the segment passes through: column by column, the rows its part in that
    // column spans.
    const double lowX = std::min(x1, x2), highX = std::max(x1, x2);
    const int c0 = Col(lowX), c1 = Col(highX);
    for (int c = c0; c <= c1; ++c) {
      double ya = y1, yb = y2;
      if (x2 != x1) {
        const double xa = std::max(lowX, area_.left + c * kCell);
        const double xb = std::min(highX, area_.left + (c + 1) * kCell);
        ya = y1 + (y2 - y1) * (xa - x1) / (x2 - x1);
        yb = y1 + (y2 - y1) * (xb - x1) / (x2 - x1);
      }
      if (c == c0 && c == c1) {
        ya = y1;
        yb = y2;
      }
      const int r0 = Row(std::min(ya, yb)), r1 = Row(std::max(ya, yb));
      for (int r = r0; r <= r1; ++r)
        cells_[static_cast<size_t>(r * cols_ + c)].segments.push_back(id);
    }
  }
  // How many boxes and segments b touches (each counted once, texts by their weight); the
  // count stops at `enough`, when the caller has a place as good already.
  int Hits(const Box& b, int enough = std::numeric_limits<int>::max()) {
    ++stamp_;
    int hits = 0;
    ForCells(b, [&](Cell& c) {
      for (int id : c.boxes)
        if (Mark(boxSeen_, id) && boxes_[static_cast<size_t>(id)].Overlaps(b))
          hits += weights_[static_cast<size_t>(id)];
      for (int id : c.segments)
        if (Mark(segmentSeen_, id) && SegmentTouches(segments_[static_cast<size_t>(id)], b)) ++hits;
      return hits < enough;
    });
    return hits;
  }

 private:
  static constexpr double kCell = 24;
  struct Segment {
    double x1, y1, x2, y2;
  };
  struct Cell {
    std::vector<int> boxes, segments;
  };
  bool Mark(std::vector<unsigned>& seen, int id) {
    if (seen.size() <= static_cast<size_t>(id)) seen.resize(static_cast<size_t>(id) + 1, 0);
    if (seen[static_cast<size_t>(id)] == stamp_) return false;
    seen[static_cast<size_t>(id)] = stamp_;
    return true;
  }
  int Col(double x) const {
    const double c = std::clamp((x - area_.left) / kCell, 0.0, cols_ - 1.0);
    return static_cast<int>(c);
  }
  int Row(double y) const {
    const double r = std::clamp((y - area_.top) / kCell, 0.0, rows_ - 1.0);
    return static_cast<int>(r);
  }
  template <typename F>
  void ForCells(const Box& b, F f) {
    const int c0 = Col(b.left), c1 = Col(b.right), r0 = Row(b.top), r1 = Row(b.bottom);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (!f(cells_[static_cast<size_t>(r * cols_ + c)])) return;
  }
  // Liang-Barsky: does the segment pass through the box?
  static bool SegmentTouches(const Segment& s, const Box& b) {
    double t0 = 0, t1 = 1;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - b.left, b.right - s.x1, s.y1 - b.top, b.bottom - s.y1};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;
      } else {
        const double t = q[i] / p[i];
        if (p[i] < 0)
          t0 = std::max(t0, t);
        else
          t1 = std::min(t1, t);
        if (t0 > t1) return false;
      }
    }
    return true;
  }

  Box area_;
  int cols_ = 1, rows_ = 1;
  std::vector<Cell> cells_;
  std::vector<Box> boxes_;
  std::vector<int> weights_;
  std::vector<Segment> segments_;
  std::vector<unsigned> boxSeen_, segmentSeen_;
  unsigned stamp_ = 0;
};

// The axis-aligned box round a text of width w and size `size` set from (x, y) at `angle`.
Box TextBox(double x, double y, double w, double size, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double up = size * 0.9, down = size * 0.25;
  const double corners[4][2] = {{0, -up}, {w, -up}, {w, down}, {0, down}};
  Box b{1e300, 1e300, -1e300, -1e300};
  for (const auto& k : corners) {
    const double px = x + k[0] * c - k[1] * s, py = y + k[0] * s + k[1] * c;
    b.left = std::min(b.left, px);
    b.right = std::max(b.right, px);
    b.top = std::min(b.top, py);
    b.bottom = std::max(b.bottom, py);
  }
  return b;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' ? '\'' : (c == '\r' || c == '\n') ? ' ' : c;
  return out + "\"";
}

const char* OnOff(bool on) {
  return on ? "ON" : "OFF";
}

std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// The bar's figures: whole feet without decimals.
std::string BarFigure(double feet) {
  return Number(std::round(feet * 1000) / 1000);
}

struct Extent {
  bool any = false;
  double lowN = 0, highN = 0, lowE = 0, highE = 0;
};

Extent JobExtent(const Store& store) {
  Extent e;
  for (int n = 1; n <= store.MaxPts; ++n) {
    if (!store.PointExists(n)) continue;
    const PointRecord& p = store.PointTable[static_cast<size_t>(n)];
    const int layer = LayerOfPoint(store, n);
    if (layer == 0 || !store.LayerVisible[static_cast<size_t>(layer)]) continue;
    if (!e.any) {
      e = {true, p.Northing(), p.Northing(), p.Easting(), p.Easting()};
      continue;
    }
    e.lowN = std::min(e.lowN, p.Northing());
    e.highN = std::max(e.highN, p.Northing());
    e.lowE = std::min(e.lowE, p.Easting());
    e.highE = std::max(e.highE, p.Easting());
  }
  return e;
}

// What one layout pass makes of the job on a drawing area.
class Layout {
 public:
  Layout(const Store& store, const Settings& settings, const SheetSettings& s, const TextWidth& w,
         Sheet& sheet)
      : store_(store), settings_(settings), s_(s), width_(w), sheet_(sheet), room_(sheet.drawing) {}

  bool Visible(int layer) const {
    return layer >= 1 && layer <= kUserLayers && store_.LayerVisible[static_cast<size_t>(layer)];
  }
  const PointRecord& P(int n) const { return store_.PointTable[static_cast<size_t>(n)]; }
  double Pen(int layer) const {
    return std::max(0.05, s_.pen[static_cast<size_t>(layer)]) * 72 / 25.4;
  }

  void Place(const std::string& text, double x, double y, double angle, double size) {
    sheet_.job.texts.push_back({text, x, y, angle, size, false});
    room_.AddBox(TextBox(x, y, width_(text, size), size, angle));
  }

  // A course's text along the line, above it and reading upright; false when it is longer
  // than the line.
  bool AlongLine(const std::string& text, double x1, double y1, double x2, double y2, bool force) {
    double dx = x2 - x1, dy = y2 - y1;
    // Upright: left to right, and bottom to top for a line that is vertical on the sheet (to
    // within a rounding of its coordinates).
    const double level = 1e-9 * std::hypot(dx, dy);
    if (dx < -level || (std::abs(dx) <= level && dy > 0)) {
      dx = -dx;
      dy = -dy;
    }
    const double length = std::hypot(dx, dy);
    const double w = width_(text, kCourseSize);
    if (!force && w + 4 > length) return false;
    if (length == 0) return false;
    const double ux = dx / length, uy = dy / length;
    const double upX = uy, upY = -ux;  // towards the top of the letters
    const double gap = 2;
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    Place(text, mx - ux * w / 2 + upX * gap, my - uy * w / 2 + upY * gap, std::atan2(dy, dx),
          kCourseSize);
    return true;
  }

  // A text set level beside a point of a line with a leader to it.
  void WithLeader(const std::string& text, double x, double y, double size) {
    const double w = width_(text, size);
    const double offsets[4][2] = {{12, -12}, {-12 - w, -12}, {12, 18}, {-12 - w, 18}};
    int best = 0, bestHits = std::numeric_limits<int>::max();
    for (int i = 0; i < 4; ++i) {
      const int hits =
          room_.Hits(TextBox(x + offsets[i][0], y + offsets[i][1], w, size, 0), bestHits);
      if (hits < bestHits) {
        best = i;
        bestHits = hits;
      }
      if (hits == 0) break;
    }
    const double tx = x + offsets[best][0], ty = y + offsets[best][1];
    const double ex = best % 2 == 0 ? tx - 1 : tx + w + 1;
    sheet_.job.lines.push_back({x, y, ex, ty - size * 0.3, 0.3, 0, {}});
    Place(text, tx, ty, 0, size);
  }

  // The linework with its texts (and the rows of the tables); then, once the area is final, the
  // point labels round it.
  void Linework(std::vector<std::array<std::string, 3>>& lineRows,
                std::vector<std::array<std::string, 6>>& curveRows) {
    const LineTable& lines = store_.LineList;
    const int lastLine = std::min(lines.NextLine - 1, store_.MaxPts);
    struct Pending {
      int from, to, layer;
    };
    std::vector<Pending> courses;
    for (int i = 1; i <= lastLine; ++i) {
      const int a = lines.FromPt[static_cast<size_t>(i)], b = lines.ToPt[static_cast<size_t>(i)];
      if (!store_.PointExists(a) || !store_.PointExists(b)) continue;
      const int layer = LayerOfPoint(store_, a);
      if (!Visible(layer)) continue;
      const double x1 = sheet_.X(P(a).Easting()), y1 = sheet_.Y(P(a).Northing());
      const double x2 = sheet_.X(P(b).Easting()), y2 = sheet_.Y(P(b).Northing());
      sheet_.job.lines.push_back({x1, y1, x2, y2, Pen(layer), s_.colour[static_cast<size_t>(layer)],
                                  Dashes(LayerDashMask(store_, layer))});
      room_.AddSegment(x1, y1, x2, y2);
      if (s_.annotateLines[static_cast<size_t>(layer)]) courses.push_back({a, b, layer});
    }
    struct Arc {
      int start, centre, end, layer;
      double midX, midY, outX, outY;
    };
    std::vector<Arc> arcs;
    const CurveTable& curves = store_.CurveList;
    const int lastCurve = std::min(curves.NextCurve - 1, store_.MaxPts);
    for (int i = 1; i <= lastCurve; ++i) {
      const int a = curves.StartPt[static_cast<size_t>(i)];
      const int o = curves.RadiusPt[static_cast<size_t>(i)];
      const int b = curves.EndPt[static_cast<size_t>(i)];
      if (!store_.PointExists(a) || !store_.PointExists(o) || !store_.PointExists(b)) continue;
      const int layer = LayerOfPoint(store_, a);
      if (!Visible(layer)) continue;
      const CurveCourse c =
          SolveCurveCourse(P(a).Northing(), P(a).Easting(), P(o).Northing(), P(o).Easting(),
                           P(b).Northing(), P(b).Easting(), kRightSide);
      const double cx = sheet_.X(P(o).Easting()), cy = sheet_.Y(P(o).Northing());
      const double r = c.toStart.distance / s_.feetPerInch * kPointsPerInch;
      const double xs = sheet_.X(P(a).Easting()), ys = sheet_.Y(P(a).Northing());
      const double xe = sheet_.X(P(b).Easting()), ye = sheet_.Y(P(b).Northing());
      const double from = std::atan2(ys - cy, xs - cx), to = std::atan2(ye - cy, xe - cx);
      const bool clockwise = c.turn.side == kRightSide;
      sheet_.job.arcs.push_back({cx, cy, r, from, to, clockwise, Pen(layer),
                                 s_.colour[static_cast<size_t>(layer)],
                                 Dashes(LayerDashMask(store_, layer))});
      // The arc as chords for the label search.
      const int steps = 16;
      double px = xs, py = ys;
      const double turn = DegToRad(c.turn.delta) * (clockwise ? 1 : -1);
      for (int k = 1; k <= steps; ++k) {
        const double t = from + turn * k / steps;
        const double qx = cx + r * std::cos(t), qy = cy + r * std::sin(t);
        room_.AddSegment(px, py, qx, qy);
        px = qx;
        py = qy;
      }
      const double mid = from + turn / 2;
      if (s_.annotateLines[static_cast<size_t>(layer)])
        arcs.push_back({a, o, b, layer, cx + r * std::cos(mid), cy + r * std::sin(mid),
                        std::cos(mid), std::sin(mid)});
    }

    // Texts after all the linework, so that leaders and curve data keep off every line.
    for (const Pending& p : courses) {
      const PointRecord &a = P(p.from), &b = P(p.to);
      const CourseText t =
          CourseLabel(b.Northing() - a.Northing(), b.Easting() - a.Easting(), settings_);
      const std::string text = t.bearing + "  " + t.distance;
      const double x1 = sheet_.X(a.Easting()), y1 = sheet_.Y(a.Northing());
      const double x2 = sheet_.X(b.Easting()), y2 = sheet_.Y(b.Northing());
      if (AlongLine(text, x1, y1, x2, y2, false)) continue;
      if (s_.longText == LongText::Leader) {
        WithLeader(text, (x1 + x2) / 2, (y1 + y2) / 2, kCourseSize);
        continue;
      }
      const std::string tag = "L" + std::to_string(lineRows.size() + 1);
      lineRows.push_back({tag, t.bearing, t.distance});
      if (!AlongLine(tag, x1, y1, x2, y2, false))
        WithLeader(tag, (x1 + x2) / 2, (y1 + y2) / 2, kCourseSize);
    }
    for (const Arc& arc : arcs) {
      const PointRecord &a = P(arc.start), &o = P(arc.centre), &b = P(arc.end);
      const CurveText t = CurveLabel(a.Northing(), a.Easting(), o.Northing(), o.Easting(),
                                     b.Northing(), b.Easting(), settings_);
      if (s_.curvesInTable) {
        const std::string tag = "C" + std::to_string(curveRows.size() + 1);
        curveRows.push_back({tag, t.delta, t.radius, t.length, t.chordBearing, t.chord});
        const double w = width_(tag, kCourseSize);
        const double x = arc.midX + arc.outX * 6 - (arc.outX < 0 ? w : 0);
        const double y = arc.midY + arc.outY * 6 + (arc.outY > 0 ? kCourseSize : 0);
        Place(tag, x, y, 0, kCourseSize);
        continue;
      }
      const std::string rows[5] = {kDeltaMark + std::string("=") + t.delta, "R=" + t.radius,
                                   "L=" + t.length, "CB=" + t.chordBearing, "CH=" + t.chord};
      double w = 0;
      for (const std::string& r : rows) w = std::max(w, width_(r, kLabelSize));
      const double step = kLabelSize * 1.2;
      const double x = arc.midX + arc.outX * 8 - (arc.outX < 0 ? w : 0);
      const double top = arc.midY + arc.outY * 8 - (arc.outY < 0 ? 5 * step : 0);
      for (int k = 0; k < 5; ++k) Place(rows[k], x, top + step * (k + 1) - 2, 0, kLabelSize);
    }
  }

  // The contours under the linework, cut where an index contour's labels sit, and the labels
  // placed (after the course texts and the point symbols, before the point labels) where they
  // cover no text and the fewest lines.
  void Contours(const std::vector<DxfContour>& contours) {
    for (const DxfContour& c : contours) {
      std::vector<std::array<double, 2>> line;
      line.reserve(c.points.size() + 1);
      Box bounds{1e300, 1e300, -1e300, -1e300};
      for (const auto& p : c.points) {
        line.push_back({sheet_.X(p[0]), sheet_.Y(p[1])});
        bounds = {std::min(bounds.left, line.back()[0]), std::min(bounds.top, line.back()[1]),
                  std::max(bounds.right, line.back()[0]), std::max(bounds.bottom, line.back()[1])};
      }
      if (c.closed) line.push_back(line.front());
      const Box& d = sheet_.drawing;
      if (line.size() < 2 || bounds.right < d.left || bounds.left > d.right ||
          bounds.bottom < d.top || bounds.top > d.bottom)
        continue;
      std::vector<double> along(line.size(), 0);
      for (size_t i = 1; i < line.size(); ++i)
        along[i] =
            along[i - 1] + std::hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]);
      std::vector<std::pair<double, double>> gaps;
      if (c.index) ContourLabels(c, line, along, gaps);
      const double pen = std::max(0.05, c.index ? s_.indexPen : s_.minorPen) * 72 / 25.4;
      ContourPieces(line, along, gaps, pen);
    }
  }

  void PointMarks() {
    for (int n = 1; n <= store_.MaxPts; ++n) {
      if (!store_.PointExists(n)) continue;
      const int layer = LayerOfPoint(store_, n);
      if (!Visible(layer)) continue;
      const double x = sheet_.X(P(n).Easting()), y = sheet_.Y(P(n).Northing());
      sheet_.job.marks.push_back({x, y, layer, kSymbolSize, s_.colour[static_cast<size_t>(layer)]});
      room_.AddBox({x - kSymbolSize, y - kSymbolSize, x + kSymbolSize, y + kSymbolSize},
                   Occupancy::kMarkWeight);
    }
  }

  void PointLabels() {
    std::vector<int> shown;
    for (int n = 1; n <= store_.MaxPts; ++n) {
      if (!store_.PointExists(n)) continue;
      const int layer = LayerOfPoint(store_, n);
      if (!Visible(layer)) continue;
      if (s_.labelPoints[static_cast<size_t>(layer)]) shown.push_back(n);
    }
    for (int n : shown) {
      const PointRecord& p = P(n);
      std::vector<std::string> rows;
      if (s_.showNumbers) rows.push_back(std::to_string(n));
      if (s_.showElevations && p.Elevation != 0)
        rows.push_back(Trimmed(FormatUsing(ElevMask(settings_.DistPrec), p.Elevation)));
      if (s_.showDescriptions && !Trimmed(p.Description).empty())
        rows.push_back(Trimmed(p.Description));
      if (rows.empty()) continue;
      double w = 0;
      for (const std::string& r : rows) w = std::max(w, width_(r, kLabelSize));
      const double step = kLabelSize * 1.15;
      const double h = step * static_cast<double>(rows.size());
      const double x = sheet_.X(p.Easting()), y = sheet_.Y(p.Northing());
      // Right, upper right, above, upper left, left, lower left, below, lower right; then the
      // same a little further out.
      int best = 0, bestHits = std::numeric_limits<int>::max();
      double candidates[16][2];
      for (int ring = 0; ring < 2; ++ring) {
        const double g = kSymbolSize + 1.5 + ring * 9;
        const double c[8][2] = {{g, -h / 2},      {g, -h - g}, {-w / 2, -h - g}, {-w - g, -h - g},
                                {-w - g, -h / 2}, {-w - g, g}, {-w / 2, g},      {g, g}};
        for (int i = 0; i < 8; ++i) {
          candidates[ring * 8 + i][0] = c[i][0];
          candidates[ring * 8 + i][1] = c[i][1];
        }
      }
      for (int i = 0; i < 16 && bestHits > 0; ++i) {
        const Box b{x + candidates[i][0], y + candidates[i][1], x + candidates[i][0] + w,
                    y + candidates[i][1] + h};
        const Box& d = sheet_.drawing;
        const bool inside =
            b.left >= d.left && b.right <= d.right && b.top >= d.top && b.bottom <= d.bottom;
        const int edge = inside ? 0 : Occupancy::kTextWeight;
        const int hits = room_.Hits(b, bestHits - edge) + edge;
        if (hits < bestHits) {
          best = i;
          bestHits = hits;
        }
      }
      const double left = x + candidates[best][0], top = y + candidates[best][1];
      for (size_t k = 0; k < rows.size(); ++k)
        sheet_.job.texts.push_back({rows[k], left,
                                    top + step * static_cast<double>(k + 1) - kLabelSize * 0.2, 0,
                                    kLabelSize, false});
      room_.AddBox({left, top, left + w, top + h});
    }
  }

 private:
  static constexpr const char* kDeltaMark = "\xCE\x94";  // capital delta, UTF-8
  static constexpr double kSymbolSize = 3;

  // The first vertex further along than `at`.
  static size_t FirstAfter(const std::vector<double>& along, double at) {
    return static_cast<size_t>(std::upper_bound(along.begin(), along.end(), at) - along.begin());
  }

  // The point of a polyline at a length along it.
  static std::array<double, 2> PointAlong(const std::vector<std::array<double, 2>>& line,
                                          const std::vector<double>& along, double at) {
    const size_t i = static_cast<size_t>(
        std::clamp<long>(std::upper_bound(along.begin(), along.end(), at) - along.begin(), 1,
                         static_cast<long>(along.size()) - 1));
    const double piece = along[i] - along[i - 1];
    const double f = piece > 0 ? std::clamp((at - along[i - 1]) / piece, 0.0, 1.0) : 0;
    return {line[i - 1][0] + (line[i][0] - line[i - 1][0]) * f,
            line[i - 1][1] + (line[i][1] - line[i - 1][1]) * f};
  }

  // The elevation along an index contour every kContourLabelSpacing (one at the middle of a
  // shorter one): each near its place, on a part of the contour straight enough to read it
  // along, reading upright, covering no other text; `gaps` gets the stretches it takes.
  void ContourLabels(const DxfContour& c, const std::vector<std::array<double, 2>>& line,
                     const std::vector<double>& along,
                     std::vector<std::pair<double, double>>& gaps) {
    const std::string text = ElevationText(c.elevation);
    const double size = kContourLabelSize, w = width_(text, size);
    const double total = along.back(), half = w / 2 + kContourLabelGap;
    if (total < 2 * half + size) return;
    std::vector<double> places;
    if (total < kContourLabelSpacing) places.push_back(total / 2);
    for (double at = kContourLabelSpacing / 2; total >= kContourLabelSpacing && at < total;
         at += kContourLabelSpacing)
      places.push_back(at);
    const double step = kContourLabelSpacing / 8;
    const double shifts[] = {0, step, -step, 2 * step, -2 * step, 3 * step, -3 * step};
    const Box& d = sheet_.drawing;
    for (const double place : places) {
      int bestHits = Occupancy::kTextWeight;  // a place that covers a text is no place
      double bestAt = -1;
      SheetText best;
      Box bestBox;
      for (const double shift : shifts) {
        const double at = place + shift;
        if (at < half || at > total - half) continue;
        std::array<double, 2> a = PointAlong(line, along, at - w / 2);
        std::array<double, 2> b = PointAlong(line, along, at + w / 2);
        // Upright: left to right, bottom to top for a contour upright on the sheet.
        if (b[0] < a[0] || (b[0] == a[0] && b[1] > a[1])) std::swap(a, b);
        const double dx = b[0] - a[0], dy = b[1] - a[1], chord = std::hypot(dx, dy);
        if (chord < w * 0.9) continue;  // bent too much under the text
        const double ux = dx / chord, uy = dy / chord;
        bool straight = true;
        for (size_t i = FirstAfter(along, at - w / 2);
             i < line.size() && along[i] < at + w / 2 && straight; ++i)
          straight = std::abs((line[i][0] - a[0]) * uy - (line[i][1] - a[1]) * ux) <= size * 0.35;
        if (!straight) continue;
        // The figures' middle on the line.
        const double drop = size * 0.36;
        const double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
        const SheetText t{text,
                          mx - ux * w / 2 - uy * drop,
                          my - uy * w / 2 + ux * drop,
                          std::atan2(dy, dx),
                          size,
                          false,
                          s_.contourColour};
        const Box box = TextBox(t.x, t.y, w, size, t.angle);
        if (box.left < d.left || box.right > d.right || box.top < d.top || box.bottom > d.bottom)
          continue;
        const int hits = room_.Hits(box, bestHits);
        if (hits < bestHits) {
          bestHits = hits;
          bestAt = at;
          best = t;
          bestBox = box;
        }
        if (hits == 0) break;
      }
      if (bestAt < 0) continue;
      sheet_.job.texts.push_back(best);
      room_.AddBox(bestBox);
      gaps.push_back({bestAt - half, bestAt + half});
    }
  }

  // The contour as paths between its gaps, and its segments in the label search.
  void ContourPieces(const std::vector<std::array<double, 2>>& line,
                     const std::vector<double>& along, std::vector<std::pair<double, double>> gaps,
                     double pen) {
    std::sort(gaps.begin(), gaps.end());
    gaps.push_back({along.back() + 1, along.back() + 1});
    double from = 0;
    for (const auto& [gapStart, gapEnd] : gaps) {
      const double to = std::min(gapStart, along.back());
      if (to > from) {
        SheetPath path{{}, pen, s_.contourColour};
        const auto first = PointAlong(line, along, from);
        path.xy = {first[0], first[1]};
        for (size_t i = FirstAfter(along, from); i < line.size() && along[i] < to; ++i)
          path.xy.insert(path.xy.end(), line[i].begin(), line[i].end());
        const auto last = PointAlong(line, along, to);
        path.xy.insert(path.xy.end(), last.begin(), last.end());
        for (size_t k = 2; k + 1 < path.xy.size(); k += 2)
          AddSegmentInside(path.xy[k - 2], path.xy[k - 1], path.xy[k], path.xy[k + 1]);
        sheet_.job.contours.push_back(std::move(path));
      }
      from = std::max(from, gapEnd);
    }
  }

  // A segment in the label search when it reaches into the drawing area.
  void AddSegmentInside(double x1, double y1, double x2, double y2) {
    const Box& d = sheet_.drawing;
    if (std::max(x1, x2) < d.left || std::min(x1, x2) > d.right || std::max(y1, y2) < d.top ||
        std::min(y1, y2) > d.bottom)
      return;
    room_.AddSegment(x1, y1, x2, y2);
  }

  const Store& store_;
  const Settings& settings_;
  const SheetSettings& s_;
  const TextWidth& width_;
  Sheet& sheet_;
  Occupancy room_;
};

void Frame(Sheet& sheet, const Box& b) {
  sheet.frames.push_back(b);
}

void TitleText(Sheet& sheet, const std::string& text, double x, double y, double size,
               bool bold = false) {
  sheet.texts.push_back({text, x, y, 0, size, bold});
}

// The north arrow in a cell: a shaft, a half-filled head and the N above.
void NorthArrow(Sheet& sheet, const Box& cell) {
  const double cx = (cell.left + cell.right) / 2;
  const double top = cell.top + 20, bottom = cell.bottom - 8;
  sheet.lines.push_back({cx, top, cx, bottom, 0.8, 0, {}});
  sheet.fills.push_back({{cx, top, cx + 7, top + 22, cx, top + 16}});
  sheet.lines.push_back({cx, top, cx - 7, top + 22, 0.8, 0, {}});
  sheet.lines.push_back({cx - 7, top + 22, cx, top + 16, 0.8, 0, {}});
  TitleText(sheet, "N", cx - 4, top - 4, 12, true);
}

// The graphic scale: four half-inch blocks, alternately filled, figures in feet.
void ScaleBar(Sheet& sheet, const Box& cell, double feetPerInch, const TextWidth& width) {
  const double x0 = cell.left + 14, y0 = cell.top + 28, h = 5, block = kPointsPerInch / 2;
  for (int k = 0; k < 4; ++k) {
    const double x = x0 + block * k;
    if (k % 2 == 0) sheet.fills.push_back({{x, y0, x + block, y0, x + block, y0 + h, x, y0 + h}});
    Frame(sheet, {x, y0, x + block, y0 + h});
  }
  for (int k = 0; k <= 4; k += 2) {
    const std::string figure = BarFigure(feetPerInch * k / 2);
    const double w = width(figure, 6.5);
    TitleText(sheet, figure, x0 + block * k - w / 2, y0 - 3, 6.5);
  }
  TitleText(sheet, "FEET", x0 + block * 4 + 6, y0 + h, 6.5);
  TitleText(sheet, "SCALE: " + ScaleText(feetPerInch), x0, y0 + h + 16, 8, true);
}

void TitleBlock(Sheet& sheet, const SheetSettings& s, const TextWidth& width) {
  const Box& t = sheet.titleBlock;
  Frame(sheet, t);
  const double arrowW = 0.9 * kPointsPerInch, barW = 3.0 * kPointsPerInch;
  const Box arrow{t.left, t.top, t.left + arrowW, t.bottom};
  const Box bar{arrow.right, t.top, arrow.right + barW, t.bottom};
  Frame(sheet, arrow);
  Frame(sheet, bar);
  NorthArrow(sheet, arrow);
  ScaleBar(sheet, bar, sheet.feetPerInch, width);
  const std::string surveyor =
      s.licence.empty() ? s.surveyor
                        : s.surveyor + (s.surveyor.empty() ? "" : ", ") + "LIC. " + s.licence;
  const std::pair<const char*, std::string> fields[8] = {{"PROJECT", s.project},
                                                         {"CLIENT", s.client},
                                                         {"LOCATION", s.location},
                                                         {"SURVEYOR", surveyor},
                                                         {"DATE", s.date},
                                                         {"SHEET", s.sheetNumber},
                                                         {"SCALE", ScaleText(sheet.feetPerInch)},
                                                         {"DRAWN BY", s.drawnBy}};
  const double left = bar.right, colW = (t.right - left) / 2, rowH = t.Height() / 4;
  for (int i = 0; i < 8; ++i) {
    const int col = i / 4, row = i % 4;
    const Box cell{left + colW * col, t.top + rowH * row, left + colW * (col + 1),
                   t.top + rowH * (row + 1)};
    Frame(sheet, cell);
    TitleText(sheet, fields[i].first, cell.left + 3, cell.top + 7, 5);
    TitleText(sheet, fields[i].second, cell.left + 3, cell.bottom - 5, i == 0 ? 9 : 8, i == 0);
  }
}

// A table in columns from the right of the border leftwards; returns the columns used.
template <size_t N>
int TableColumns(size_t rows, double height) {
  const int perColumn = std::max(1, static_cast<int>((height - 2 * kTableRow) / kTableRow));
  return static_cast<int>((rows + static_cast<size_t>(perColumn) - 1) /
                          static_cast<size_t>(perColumn));
}

template <size_t N>
void Table(Sheet& sheet, const char* title, const std::array<const char*, N>& heads,
           const std::array<double, N>& stops, const std::vector<std::array<std::string, N>>& rows,
           double right, double top, double bottom) {
  const int perColumn = std::max(1, static_cast<int>((bottom - top - 2 * kTableRow) / kTableRow));
  const int columns = static_cast<int>((rows.size() + perColumn - 1) / perColumn);
  for (int c = 0; c < columns; ++c) {
    const double left = right - kTableWidth * (columns - c);
    const size_t first = static_cast<size_t>(c * perColumn);
    const size_t count = std::min(rows.size() - first, static_cast<size_t>(perColumn));
    Frame(sheet, {left, top, left + kTableWidth - 4, top + kTableRow * (count + 2) + 2});
    TitleText(sheet, title, left + 3, top + kTableRow - 1, kTableSize, true);
    for (size_t k = 0; k < N; ++k)
      TitleText(sheet, heads[k], left + 3 + stops[k], top + 2 * kTableRow - 1, kTableSize, true);
    for (size_t r = 0; r < count; ++r)
      for (size_t k = 0; k < N; ++k)
        TitleText(sheet, rows[first + r][k], left + 3 + stops[k],
                  top + kTableRow * static_cast<double>(r + 3) - 1, kTableSize);
  }
}

void Grid(Sheet& sheet, double interval, const TextWidth& width) {
  const Box& d = sheet.drawing;
  const double halfW = d.Width() / 2 / kPointsPerInch * sheet.feetPerInch;
  const double halfH = d.Height() / 2 / kPointsPerInch * sheet.feetPerInch;
  if (interval <= 0 || (2 * halfW / interval) > 200 || (2 * halfH / interval) > 200) return;
  for (double e = std::ceil((sheet.centreE - halfW) / interval) * interval;
       e <= sheet.centreE + halfW; e += interval) {
    const double x = sheet.X(e);
    sheet.lines.push_back({x, d.top, x, d.bottom, 0.2, 0x909090, {}});
    const std::string label = "E " + Number(e);
    sheet.texts.push_back({label, x - 2, d.bottom - 3, -kPi / 2, 5, false});
    (void)width;
  }
  for (double n = std::ceil((sheet.centreN - halfH) / interval) * interval;
       n <= sheet.centreN + halfH; n += interval) {
    const double y = sheet.Y(n);
    sheet.lines.push_back({d.left, y, d.right, y, 0.2, 0x909090, {}});
    sheet.texts.push_back({"N " + Number(n), d.left + 3, y - 2, 0, 5, false});
  }
}

}  // namespace

const std::vector<SheetSize>& SheetSizes() {
  static const std::vector<SheetSize> sizes = {
      {"ANSI-A", 8.5, 11},
      {"ANSI-B", 11, 17},
      {"ANSI-C", 17, 22},
      {"ANSI-D", 22, 34},
      {"ANSI-E", 34, 44},
      {"ARCH-A", 9, 12},
      {"ARCH-B", 12, 18},
      {"ARCH-C", 18, 24},
      {"ARCH-D", 24, 36},
      {"ARCH-E", 36, 48},
      {"A4", 210 / 25.4, 297 / 25.4},
      {"A3", 297 / 25.4, 420 / 25.4},
      {"A2", 420 / 25.4, 594 / 25.4},
      {"A1", 594 / 25.4, 841 / 25.4},
      {"A0", 841 / 25.4, 1189 / 25.4},
  };
  return sizes;
}

std::optional<SheetSize> FindSheet(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ' && c != '-' && c != '_')
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const SheetSize& s : SheetSizes()) {
    std::string k;
    for (char c : s.name)
      if (c != '-') k += c;
    if (k == key) return s;
  }
  return std::nullopt;
}

std::optional<double> ParseScale(std::string_view text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto number = [](const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v) && v > 0;
  };
  double v = 0;
  if (const size_t colon = t.find(':'); colon != std::string::npos) {
    double one = 0;
    if (!number(t.substr(0, colon), one) || !number(t.substr(colon + 1), v)) return std::nullopt;
    return v / one / 12.0;
  }
  if (const size_t eq = t.find('='); eq != std::string::npos) {
    std::string left = t.substr(0, eq), right = t.substr(eq + 1);
    for (const char* unit : {"\"", "in"})
      if (left.size() > std::string(unit).size() && left.ends_with(unit)) {
        left.resize(left.size() - std::string(unit).size());
        break;
      }
    for (const char* unit : {"'", "ft"})
      if (right.size() > std::string(unit).size() && right.ends_with(unit)) {
        right.resize(right.size() - std::string(unit).size());
        break;
      }
    double one = 0;
    if (!number(left, one) || !number(right, v)) return std::nullopt;
    return v / one;
  }
  if (t.ends_with("'")) t.pop_back();
  if (!number(t, v)) return std::nullopt;
  return v;
}

std::string ScaleText(double feetPerInch) {
  if (std::abs(feetPerInch - std::round(feetPerInch)) < 1e-9)
    return "1\" = " + Number(std::round(feetPerInch)) + "'";
  return "1:" + Number(std::round(feetPerInch * 12 * 1000) / 1000);
}

const std::vector<double>& StandardScales() {
  static const std::vector<double> scales = [] {
    std::vector<double> out;
    for (double power = 1; power <= 10000; power *= 10)
      for (int m : {1, 2, 3, 4, 5, 6}) out.push_back(m * power);
    return out;
  }();
  return scales;
}

double FitScale(double extentEast, double extentNorth, double areaWidth, double areaHeight) {
  const double w = areaWidth - 2 * kFitPadding, h = areaHeight - 2 * kFitPadding;
  if (w <= 0 || h <= 0) return 0;
  for (double s : StandardScales())
    if (extentEast / s <= w && extentNorth / s <= h) return s;
  return 0;
}

double EstimatedTextWidth(std::string_view text, double size) {
  size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;  // UTF-8 continuation bytes are part of one character
  return static_cast<double>(chars) * 0.6 * size;
}

CourseText CourseLabel(double dN, double dE, const Settings& settings) {
  const Course c = InverseCourse(dN, dE);
  CourseText out;
  if (settings.AzToggle) {
    out.bearing = "AZ " + DmsText(c.azimuth, settings.AnglPrec);
  } else {
    const std::string_view q = kAngleLabels[static_cast<size_t>(c.code)];
    out.bearing = std::string(1, q[0]) + " " + DmsText(c.bearing, settings.AnglPrec) + " " + q[1];
  }
  out.distance = Feet(c.distance, settings.DistPrec);
  return out;
}

CurveText CurveLabel(double startN, double startE, double centreN, double centreE, double endN,
                     double endE, const Settings& settings) {
  const CurveCourse c = SolveCurveCourse(startN, startE, centreN, centreE, endN, endE, kRightSide);
  const CourseText chord = CourseLabel(endN - startN, endE - startE, settings);
  CurveText out;
  out.delta = DmsText(c.turn.delta, settings.AnglPrec);
  out.radius = Feet(c.radius, settings.DistPrec);
  out.length = Feet(c.radius * DegToRad(c.turn.delta), settings.DistPrec);
  out.chordBearing = chord.bearing;
  out.chord = chord.distance;
  return out;
}

double Sheet::X(double east) const {
  return (drawing.left + drawing.right) / 2 + (east - centreE) / feetPerInch * kPointsPerInch;
}
double Sheet::Y(double north) const {
  return (drawing.top + drawing.bottom) / 2 - (north - centreN) / feetPerInch * kPointsPerInch;
}

SheetResult LayOutSheet(const Store& store, const Settings& settings, const SheetSettings& s,
                        const TextWidth& width, const std::vector<DxfContour>& contours) {
  SheetResult result;
  const std::optional<SheetSize> size = FindSheet(s.sheet);
  if (!size) {
    result.refusal = SheetRefusal::UnknownSheet;
    return result;
  }
  const Extent extent = JobExtent(store);
  if (!extent.any) {
    result.refusal = SheetRefusal::NothingToDraw;
    return result;
  }
  const double w = (s.portrait ? size->shortSide : size->longSide) * kPointsPerInch;
  const double h = (s.portrait ? size->longSide : size->shortSide) * kPointsPerInch;

  std::vector<std::array<std::string, 3>> lineRows;
  std::vector<std::array<std::string, 6>> curveRows;
  double tableRoom = 0;
  // A first pass on the whole area finds the tables; a second makes room for them.
  for (int pass = 0; pass < 2; ++pass) {
    Sheet sheet;
    sheet.width = w;
    sheet.height = h;
    sheet.border = {kMargin, kMargin, w - kMargin, h - kMargin};
    sheet.titleBlock = {kMargin, h - kMargin - kTitleHeight, w - kMargin, h - kMargin};
    sheet.drawing = {kMargin + kInset, kMargin + kInset, w - kMargin - kInset - tableRoom,
                     sheet.titleBlock.top - kInset};
    const double areaW = sheet.drawing.Width() / kPointsPerInch;
    const double areaH = sheet.drawing.Height() / kPointsPerInch;
    const double spanE = extent.highE - extent.lowE, spanN = extent.highN - extent.lowN;
    const double fit = FitScale(spanE, spanN, areaW, areaH);
    sheet.feetPerInch = s.feetPerInch > 0 ? s.feetPerInch : fit;
    if (sheet.feetPerInch <= 0) {
      result.refusal = SheetRefusal::ScaleTooSmall;
      return result;
    }
    if (!s.placed && (spanE / sheet.feetPerInch > areaW || spanN / sheet.feetPerInch > areaH)) {
      result.refusal = SheetRefusal::ScaleTooSmall;
      result.largestFit = fit;
      return result;
    }
    sheet.centreN = s.placed ? s.centreN : (extent.lowN + extent.highN) / 2;
    sheet.centreE = s.placed ? s.centreE : (extent.lowE + extent.highE) / 2;
    lineRows.clear();
    curveRows.clear();
    Layout layout(store, settings, s, width, sheet);
    layout.Linework(lineRows, curveRows);
    const double tableTop = sheet.border.top + 4, tableBottom = sheet.titleBlock.top - 4;
    const int columns = TableColumns<3>(lineRows.size(), tableBottom - tableTop) +
                        TableColumns<6>(curveRows.size(), tableBottom - tableTop);
    const double needed = columns * kTableWidth;
    if (pass == 0 && needed > 0) {
      // Tables never take more than half the border's width.
      tableRoom = std::min(needed, sheet.border.Width() / 2);
      continue;
    }
    layout.PointMarks();
    if (s.contours) layout.Contours(contours);
    layout.PointLabels();
    Frame(sheet, sheet.border);
    Grid(sheet, s.grid, width);
    TitleBlock(sheet, s, width);
    double right = sheet.border.right - 4;
    if (!curveRows.empty()) {
      Table<6>(sheet, "CURVE TABLE", {"CURVE", "DELTA", "RADIUS", "LENGTH", "CHORD BRG", "CHORD"},
               {0, 24, 64, 98, 132, 176}, curveRows, right, tableTop, tableBottom);
      right -= TableColumns<6>(curveRows.size(), tableBottom - tableTop) * kTableWidth;
    }
    if (!lineRows.empty())
      Table<3>(sheet, "LINE TABLE", {"LINE", "BEARING", "DISTANCE"}, {0, 30, 120}, lineRows, right,
               tableTop, tableBottom);
    sheet.lineTableRows = static_cast<int>(lineRows.size());
    sheet.curveTableRows = static_cast<int>(curveRows.size());
    result.sheet = std::move(sheet);
    break;
  }
  return result;
}

std::optional<double> ParsePen(std::string_view text) {
  const std::string t = Trimmed(text);
  char* end = nullptr;
  const double mm = std::strtod(t.c_str(), &end);
  if (t.empty() || *end != '\0' || !(mm > 0 && mm <= 10)) return std::nullopt;
  return mm;
}

std::optional<unsigned> ParseColour(std::string_view text) {
  const std::string t = Trimmed(text);
  if (t.size() != 6 || !std::all_of(t.begin(), t.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
      }))
    return std::nullopt;
  return static_cast<unsigned>(std::strtoul(t.c_str(), nullptr, 16));
}

std::string ColourText(unsigned rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
  return text;
}

std::string FormatSheetSettings(const SheetSettings& s) {
  std::string out;
  auto line = [&](const std::string& text) { out += text + "\r\n"; };
  line("Sheet, " + s.sheet);
  line(std::string("Orientation, ") + (s.portrait ? "PORTRAIT" : "LANDSCAPE"));
  line("Scale, " + (s.feetPerInch > 0 ? Number(s.feetPerInch) : std::string("FIT")));
  if (s.placed) line("Centre, " + Number(s.centreN) + ", " + Number(s.centreE));
  line(std::string("LongText, ") + (s.longText == LongText::Table ? "TABLE" : "LEADER"));
  line(std::string("Curves, ") + (s.curvesInTable ? "TABLE" : "BESIDE"));
  line(std::string("Numbers, ") + OnOff(s.showNumbers));
  line(std::string("Elevations, ") + OnOff(s.showElevations));
  line(std::string("Descriptions, ") + OnOff(s.showDescriptions));
  line("Grid, " + Number(s.grid));
  line(std::string("Outputs, ") + OnOff(s.pdf) + ", " + OnOff(s.svg) + ", " + OnOff(s.png) + ", " +
       Number(s.dpi));
  line(std::string("Contours, ") + OnOff(s.contours) + ", " + Number(s.minorPen) + ", " +
       Number(s.indexPen) + ", " + ColourText(s.contourColour));
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    const std::string colour = ColourText(s.colour[static_cast<size_t>(layer)]);
    line("Layer, " + std::to_string(layer) + ", " + OnOff(s.annotateLines[layer]) + ", " +
         OnOff(s.labelPoints[layer]) + ", " + Number(s.pen[layer]) + ", " + colour);
  }
  for (const TitleField& t : kTitleFields) line(std::string(t.key) + ", " + Quoted(s.*t.field));
  return out;
}

void ParseSheetSettings(std::string_view text, SheetSettings& s) {
  auto on = [](const std::string& v, bool& b) {
    const std::string u = Upper(v);
    if (u == "ON") b = true;
    if (u == "OFF") b = false;
  };
  auto num = [](const std::string& v, double& out, double low) {
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (!v.empty() && end == v.c_str() + v.size() && std::isfinite(d) && d >= low) out = d;
  };
  auto pen = [](const std::string& v, double& out) {
    if (std::optional<double> mm = ParsePen(v)) out = *mm;
  };
  auto hex = [](const std::string& v, unsigned& out) {
    if (std::optional<unsigned> rgb = ParseColour(v)) out = *rgb;
  };
  for (const std::string& raw : SplitLines(text)) {
    const std::vector<std::string> f = SplitFields(raw);
    if (f.size() < 2) continue;
    const std::string key = Upper(f[0]);
    const std::string& v = f[1];
    if (key == "SHEET") {
      if (FindSheet(v)) s.sheet = std::string(FindSheet(v)->name);
    } else if (key == "ORIENTATION") {
      if (Upper(v) == "PORTRAIT") s.portrait = true;
      if (Upper(v) == "LANDSCAPE") s.portrait = false;
    } else if (key == "SCALE") {
      if (Upper(v) == "FIT")
        s.feetPerInch = 0;
      else if (std::optional<double> scale = ParseScale(v))
        s.feetPerInch = *scale;
    } else if (key == "CENTRE" && f.size() >= 3) {
      double n = 0, e = 0;
      num(f[1], n, -1e12);
      num(f[2], e, -1e12);
      s.placed = true;
      s.centreN = n;
      s.centreE = e;
    } else if (key == "LONGTEXT") {
      if (Upper(v) == "TABLE") s.longText = LongText::Table;
      if (Upper(v) == "LEADER") s.longText = LongText::Leader;
    } else if (key == "CURVES") {
      if (Upper(v) == "TABLE") s.curvesInTable = true;
      if (Upper(v) == "BESIDE") s.curvesInTable = false;
    } else if (key == "NUMBERS") {
      on(v, s.showNumbers);
    } else if (key == "ELEVATIONS") {
      on(v, s.showElevations);
    } else if (key == "DESCRIPTIONS") {
      on(v, s.showDescriptions);
    } else if (key == "GRID") {
      num(v, s.grid, 0);
    } else if (key == "OUTPUTS" && f.size() >= 5) {
      on(f[1], s.pdf);
      on(f[2], s.svg);
      on(f[3], s.png);
      double dpi = 0;
      num(f[4], dpi, kLeastDpi);
      if (dpi <= kMostDpi && dpi >= kLeastDpi) s.dpi = dpi;
      if (!s.pdf && !s.svg && !s.png) s.pdf = true;
    } else if (key == "CONTOURS") {
      on(v, s.contours);
      if (f.size() >= 5) {
        pen(f[2], s.minorPen);
        pen(f[3], s.indexPen);
        hex(f[4], s.contourColour);
      }
    } else if (key == "LAYER" && f.size() >= 6) {
      const long layer = std::strtol(f[1].c_str(), nullptr, 10);
      if (layer < 1 || layer > kUserLayers) continue;
      const size_t i = static_cast<size_t>(layer);
      on(f[2], s.annotateLines[i]);
      on(f[3], s.labelPoints[i]);
      pen(f[4], s.pen[i]);
      hex(f[5], s.colour[i]);
    } else {
      for (const TitleField& t : kTitleFields)
        if (key == Upper(t.key)) s.*t.field = v;
    }
  }
}

}  // namespace platrix
