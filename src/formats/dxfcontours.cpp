#include "formats/dxfcontours.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/text.h"
#include "formats/configfile.h"

namespace platrix {
namespace {

constexpr double kFarthest = 1e9;  // feet; a coordinate beyond is no job's

// A drawing's groups in turn: a code line and a value line.
class Groups {
 public:
  explicit Groups(std::string_view bytes) : bytes_(bytes) {}

  // The next group; false at the end of the bytes, on a code that is none and on a code
  // without its value.
  bool Next() {
    std::string_view code;
    if (!TakeLine(code)) return false;
    code = Trim(code);
    codeLine_ = line_;
    int c = 0;
    const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), c);
    if (code.empty() || ec != std::errc() || end != code.data() + code.size() || c < 0 ||
        c > 1071) {
      return false;
    }
    std::string_view value;
    if (!TakeLine(value)) return false;  // a code without its value: cut short
    code_ = c;
    value_ = Trim(value);
    return true;
  }
  int Code() const { return code_; }
  std::string_view Value() const { return value_; }
  bool Is(int code, std::string_view value) const { return code_ == code && value_ == value; }
  size_t Line() const { return codeLine_; }
  // The value as a real within the bounds.
  std::optional<double> Real() const {
    const std::optional<double> v = Number<double>();
    if (!v || !std::isfinite(*v) || std::abs(*v) > kFarthest) return std::nullopt;
    return v;
  }
  std::optional<long> Integer() const { return Number<long>(); }

 private:
  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
      s.remove_suffix(1);
    return s;
  }
  // The whole value as a number, a leading "+" allowed.
  template <typename T>
  std::optional<T> Number() const {
    T v = 0;
    const char* first = value_.data();
    if (!value_.empty() && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, value_.data() + value_.size(), v);
    if (value_.empty() || ec != std::errc() || end != value_.data() + value_.size())
      return std::nullopt;
    return v;
  }
  bool TakeLine(std::string_view& out) {
    if (at_ >= bytes_.size()) return false;
    const size_t nl = bytes_.find('\n', at_);
    const size_t end = nl == std::string_view::npos ? bytes_.size() : nl;
    out = bytes_.substr(at_, end - at_);
    at_ = nl == std::string_view::npos ? bytes_.size() : nl + 1;
    ++line_;
    return true;
  }

  std::string_view bytes_;
  size_t at_ = 0, line_ = 0, codeLine_ = 0;
  int code_ = 0;
  std::string_view value_;
};

// Which contour layer a name is: 1 minor, 2 index, 0 neither.
int ContourLayer(std::string_view name) {
  if (SameIgnoringCase(name, kContourMinorLayer)) return 1;
  if (SameIgnoringCase(name, kContourIndexLayer)) return 2;
  return 0;
}

// One entity of the ENTITIES section as far as the contours go.
struct Entity {
  std::string_view type;
  int layer = 0;
  long flags = 0;
  double elevation = 0;  // a 2D polyline's (30, or 38 for a light one)
  bool haveX = false, haveY = false, haveZ = false;
  double x = 0, y = 0, z = 0;
  std::vector<std::array<double, 2>> points;  // a light polyline's
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : g_(bytes) {}

  DxfContourRead Read() {
    if (!g_.Next()) return Refuse(DxfContourRefusal::NotDxf);
    while (g_.Code() == 999)  // comments before the first section
      if (!g_.Next()) return Refuse(DxfContourRefusal::NotDxf);
    if (!g_.Is(0, "SECTION")) return Refuse(DxfContourRefusal::NotDxf);
    // Section by section up to EOF.
    for (;;) {
      if (!g_.Is(0, "SECTION")) return Damaged();
      if (!g_.Next() || g_.Code() != 2) return Damaged();
      const bool entities = g_.Value() == "ENTITIES";
      if (!g_.Next()) return Damaged();
      if (entities ? !Entities() : !SkipSection()) return Damaged();
      // At the section's ENDSEC.
      if (!g_.Next()) return Damaged();
      if (g_.Is(0, "EOF")) break;
    }
    return std::move(out_);
  }

 private:
  DxfContourRead Refuse(DxfContourRefusal why) {
    DxfContourRead r;
    r.refusal = why;
    r.line = g_.Line() == 0 ? 1 : g_.Line();
    return r;
  }
  DxfContourRead Damaged() { return Refuse(DxfContourRefusal::Damaged); }

  bool SkipSection() {
    while (!g_.Is(0, "ENDSEC")) {
      if (g_.Is(0, "EOF") || g_.Is(0, "SECTION")) return false;
      if (!g_.Next()) return false;
    }
    return true;
  }

  // The groups of one entity after its 0 group, up to the next 0 group (where it stops).
  bool Body(Entity& e) {
    for (;;) {
      if (!g_.Next()) return false;
      const int c = g_.Code();
      if (c == 0) return true;
      if (c == 8) {
        e.layer = ContourLayer(g_.Value());
      } else if (c == 70) {
        const std::optional<long> v = g_.Integer();
        if (!v) return false;
        e.flags = *v;
      } else if (c == 10 || c == 20 || c == 30 || c == 38) {
        const std::optional<double> v = g_.Real();
        if (!v) return false;
        if (c == 10) {
          e.haveX = true, e.x = *v;
          if (e.type == "LWPOLYLINE") e.points.push_back({*v, 0});
        } else if (c == 20) {
          e.haveY = true, e.y = *v;
          if (e.type == "LWPOLYLINE") {
            if (e.points.empty()) return false;  // a y before its x
            e.points.back()[1] = *v;
          }
        } else if (c == 30) {
          e.haveZ = true, e.z = *v;
        } else {
          e.elevation = *v;
        }
      }
    }
  }

  void Keep(DxfContour&& c, int layer) {
    if (layer == 0 || c.points.size() < 2) return;
    c.index = layer == 2;
    out_.contours.push_back(std::move(c));
  }

  // From the section's first group to its ENDSEC.
  bool Entities() {
    while (!g_.Is(0, "ENDSEC")) {
      if (g_.Code() != 0) return false;
      Entity e;
      e.type = g_.Value();
      if (e.type == "EOF" || e.type == "SECTION" || e.type == "VERTEX" || e.type == "SEQEND")
        return false;
      if (!Body(e)) return false;
      if (e.type == "LWPOLYLINE") {
        DxfContour c;
        c.elevation = e.elevation;
        c.closed = (e.flags & 1) != 0;
        c.points = std::move(e.points);
        Keep(std::move(c), e.layer);
      } else if (e.type == "POLYLINE") {
        if (!Vertices(e)) return false;
      }
    }
    return true;
  }

  // The vertices of a POLYLINE up to its SEQEND, at whose 0 group the reading stops. A 3D
  // polyline (flag 8) is at its first vertex's elevation, a 2D one at its own.
  bool Vertices(const Entity& polyline) {
    DxfContour c;
    c.closed = (polyline.flags & 1) != 0;
    const bool threeD = (polyline.flags & 8) != 0;
    c.elevation = polyline.haveZ ? polyline.z : polyline.elevation;
    for (;;) {
      if (g_.Value() == "SEQEND") break;
      if (g_.Value() != "VERTEX") return false;  // the sequence cut short
      Entity v;
      v.type = "VERTEX";
      if (!Body(v) || !v.haveX || !v.haveY) return false;
      if ((v.flags & 16) != 0) continue;  // a spline's frame, not a point of the line
      if (threeD && c.points.empty()) c.elevation = v.z;
      c.points.push_back({v.x, v.y});
    }
    Entity end;
    end.type = "SEQEND";
    if (!Body(end)) return false;
    Keep(std::move(c), polyline.layer);
    return true;
  }

  Groups g_;
  DxfContourRead out_;
};

}  // namespace

std::string ElevationText(double elevation) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", elevation);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

DxfContourRead ReadDxfContours(std::string_view bytes) {
  return Reader(bytes).Read();
}

}  // namespace platrix
